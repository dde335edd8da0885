add_executable(EditBench ${CMAKE_CURRENT_LIST_DIR}/EditBench.cpp)
target_link_libraries(EditBench PRIVATE EditorFeature)
