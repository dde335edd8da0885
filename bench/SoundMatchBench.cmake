add_executable(SoundMatchBench ${CMAKE_CURRENT_LIST_DIR}/SoundMatchBench.cpp)
target_link_libraries(SoundMatchBench PRIVATE MediaKit)
