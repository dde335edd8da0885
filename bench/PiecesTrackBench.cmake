add_executable(PiecesTrackBench ${CMAKE_CURRENT_LIST_DIR}/PiecesTrackBench.cpp)
target_link_libraries(PiecesTrackBench PRIVATE EditorFeature Qt6::Widgets)
