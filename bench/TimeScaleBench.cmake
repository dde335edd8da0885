add_executable(TimeScaleBench ${CMAKE_CURRENT_LIST_DIR}/TimeScaleBench.cpp)
target_link_libraries(TimeScaleBench PRIVATE EditorFeature)
