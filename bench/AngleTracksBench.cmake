add_executable(AngleTracksBench ${CMAKE_CURRENT_LIST_DIR}/AngleTracksBench.cpp)
target_link_libraries(AngleTracksBench PRIVATE EditorFeature Qt6::Widgets)
