add_executable(OutlineBench ${CMAKE_CURRENT_LIST_DIR}/OutlineBench.cpp)
target_link_libraries(OutlineBench PRIVATE CaptureKit)
