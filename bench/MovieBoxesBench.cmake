add_executable(MovieBoxesBench ${CMAKE_CURRENT_LIST_DIR}/MovieBoxesBench.cpp)
target_link_libraries(MovieBoxesBench PRIVATE MediaKit)
