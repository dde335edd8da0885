add_executable(AnglesBench ${CMAKE_CURRENT_LIST_DIR}/AnglesBench.cpp)
target_link_libraries(AnglesBench PRIVATE MediaKit)
