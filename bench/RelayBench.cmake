add_executable(RelayBench ${CMAKE_CURRENT_LIST_DIR}/RelayBench.cpp)
target_link_libraries(RelayBench PRIVATE EditorFeature)
