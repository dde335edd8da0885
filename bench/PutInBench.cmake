add_executable(PutInBench ${CMAKE_CURRENT_LIST_DIR}/PutInBench.cpp)
target_link_libraries(PutInBench PRIVATE MediaKit Qt6::Core)
