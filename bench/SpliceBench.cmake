add_executable(SpliceBench ${CMAKE_CURRENT_LIST_DIR}/SpliceBench.cpp)
target_link_libraries(SpliceBench PRIVATE MediaKit)
