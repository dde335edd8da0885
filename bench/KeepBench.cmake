add_executable(KeepBench ${CMAKE_CURRENT_LIST_DIR}/KeepBench.cpp)
target_link_libraries(KeepBench PRIVATE MediaKit)
