add_executable(ClipLanesBench ${CMAKE_CURRENT_LIST_DIR}/ClipLanesBench.cpp)
target_link_libraries(ClipLanesBench PRIVATE EditorFeature Qt6::Widgets)
