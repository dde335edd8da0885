add_executable(AddMenuBench ${CMAKE_CURRENT_LIST_DIR}/AddMenuBench.cpp)
target_link_libraries(AddMenuBench PRIVATE EditorFeature MediaKit Qt6::Widgets)
