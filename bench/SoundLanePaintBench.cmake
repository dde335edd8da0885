add_executable(SoundLanePaintBench ${CMAKE_CURRENT_LIST_DIR}/SoundLanePaintBench.cpp)
target_link_libraries(SoundLanePaintBench PRIVATE EditorFeature Qt6::Widgets)
