add_executable(ScrubBench ${CMAKE_CURRENT_LIST_DIR}/ScrubBench.cpp)
target_link_libraries(ScrubBench PRIVATE MediaKit)
