add_executable(PiecesBench ${CMAKE_CURRENT_LIST_DIR}/PiecesBench.cpp)
target_link_libraries(PiecesBench PRIVATE EditorFeature)
