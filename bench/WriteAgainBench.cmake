add_executable(WriteAgainBench ${CMAKE_CURRENT_LIST_DIR}/WriteAgainBench.cpp)
target_link_libraries(WriteAgainBench PRIVATE MediaKit Qt6::Gui)
