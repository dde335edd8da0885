add_executable(LooksRoadBench ${CMAKE_CURRENT_LIST_DIR}/LooksRoadBench.cpp)
target_link_libraries(LooksRoadBench PRIVATE EditorFeature Qt6::Widgets)
