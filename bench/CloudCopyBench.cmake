add_executable(CloudCopyBench ${CMAKE_CURRENT_LIST_DIR}/CloudCopyBench.cpp)
target_link_libraries(CloudCopyBench PRIVATE CloudDriveKit)
