add_executable(TimelinePanelBench ${CMAKE_CURRENT_LIST_DIR}/TimelinePanelBench.cpp)
target_link_libraries(TimelinePanelBench PRIVATE EditorFeature Qt6::Widgets)
