add_executable(EditorFeelBench ${CMAKE_CURRENT_LIST_DIR}/EditorFeelBench.cpp)
target_link_libraries(EditorFeelBench PRIVATE VantrelApp)
