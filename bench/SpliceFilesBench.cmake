add_executable(SpliceFilesBench ${CMAKE_CURRENT_LIST_DIR}/SpliceFilesBench.cpp)
target_link_libraries(SpliceFilesBench PRIVATE MediaKit Qt6::Core)
