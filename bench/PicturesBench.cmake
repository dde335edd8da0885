add_executable(PicturesBench ${CMAKE_CURRENT_LIST_DIR}/PicturesBench.cpp)
target_link_libraries(PicturesBench PRIVATE MediaKit)
