add_executable(BedPlayBench ${CMAKE_CURRENT_LIST_DIR}/BedPlayBench.cpp)
target_link_libraries(BedPlayBench PRIVATE MediaKit)
