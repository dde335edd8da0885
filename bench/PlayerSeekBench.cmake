add_executable(PlayerSeekBench ${CMAKE_CURRENT_LIST_DIR}/PlayerSeekBench.cpp)
target_link_libraries(PlayerSeekBench PRIVATE MediaKit)
