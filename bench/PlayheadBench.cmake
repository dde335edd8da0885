add_executable(PlayheadBench ${CMAKE_CURRENT_LIST_DIR}/PlayheadBench.cpp)
target_link_libraries(PlayheadBench PRIVATE EditorFeature)
