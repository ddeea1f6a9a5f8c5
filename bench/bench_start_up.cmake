# The floor the program's start-up is measured against; it is copied beside the program.
add_executable(start_up_floor StartUpFloor.cpp)
target_link_libraries(start_up_floor PRIVATE platform_mfc)
target_compile_definitions(bench_start_up
                           PRIVATE VANDREL_START_UP_FLOOR="$<TARGET_FILE:start_up_floor>")
add_dependencies(bench_start_up start_up_floor)
