add_executable(CameraTakeBench ${CMAKE_CURRENT_LIST_DIR}/CameraTakeBench.cpp)
target_link_libraries(CameraTakeBench PRIVATE CaptureKit)
