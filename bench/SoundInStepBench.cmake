add_executable(SoundInStepBench ${CMAKE_CURRENT_LIST_DIR}/SoundInStepBench.cpp)
target_link_libraries(SoundInStepBench PRIVATE CaptureKit)
# The tone player and flashing window are the sound tests' own.
target_include_directories(SoundInStepBench PRIVATE ${CMAKE_SOURCE_DIR}/CaptureKit/Tests)
