add_executable(ApplyBench ${CMAKE_CURRENT_LIST_DIR}/ApplyBench.cpp)
target_link_libraries(ApplyBench PRIVATE MediaKit)
