add_executable(ZoomAimBench ${CMAKE_CURRENT_LIST_DIR}/ZoomAimBench.cpp)
target_link_libraries(ZoomAimBench PRIVATE EditorFeature Qt6::Widgets)
