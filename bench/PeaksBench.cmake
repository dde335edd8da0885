add_executable(PeaksBench ${CMAKE_CURRENT_LIST_DIR}/PeaksBench.cpp)
target_link_libraries(PeaksBench PRIVATE MediaKit)
