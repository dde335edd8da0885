add_executable(DropBench ${CMAKE_CURRENT_LIST_DIR}/DropBench.cpp)
target_link_libraries(DropBench PRIVATE EditorFeature Qt6::Widgets)
