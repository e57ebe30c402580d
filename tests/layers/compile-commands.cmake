# cmake -DIN=compile_commands.json -DOUT=<file> -P compile-commands.cmake
# Writes each entry of a compilation database as three lines: the folder the
# command runs in, the file it compiles and the command.
file(READ ${IN} json)
string(JSON count LENGTH "${json}")
set(out "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON entry GET "${json}" ${i})
    string(JSON dir GET "${entry}" directory)
    string(JSON source GET "${entry}" file)
    string(JSON command GET "${entry}" command)
    string(APPEND out "${dir}\n${source}\n${command}\n")
  endforeach()
endif()
file(WRITE ${OUT} "${out}")
