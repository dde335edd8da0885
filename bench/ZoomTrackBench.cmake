add_executable(ZoomTrackBench ${CMAKE_CURRENT_LIST_DIR}/ZoomTrackBench.cpp)
target_link_libraries(ZoomTrackBench PRIVATE EditorFeature Qt6::Widgets)
