add_executable(EditorCameraBench ${CMAKE_CURRENT_LIST_DIR}/EditorCameraBench.cpp)
target_link_libraries(EditorCameraBench PRIVATE VantrelApp Qt6::Test)
