add_executable(PlayerPlayBench ${CMAKE_CURRENT_LIST_DIR}/PlayerPlayBench.cpp)
target_link_libraries(PlayerPlayBench PRIVATE MediaKit)
