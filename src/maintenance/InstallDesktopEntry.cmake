# Writes the desktop entry with the paths of the installed program folder (the prefix is known
# only at install time) and installs it.
function(zorvik_under_prefix out dir)
  if(IS_ABSOLUTE "${dir}")
    set(path "${dir}")
  else()
    set(path "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  cmake_path(NORMAL_PATH path)
  string(REGEX REPLACE "(.)/$" "\\1" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

zorvik_under_prefix(_program "${ZORVIK_PROGRAM_DIR}")
zorvik_under_prefix(_applications "${ZORVIK_APPLICATIONS_DIR}")

# Exec takes a quoted argument: \ " ` $ are escaped inside the quotes, then every \ once more
# as in any string value of the file; % is doubled.
set(_exec "${_program}/zorvik")
string(REPLACE "\\" "\\\\" _exec "${_exec}")
string(REPLACE "\"" "\\\"" _exec "${_exec}")
string(REPLACE "`" "\\`" _exec "${_exec}")
string(REPLACE "$" "\\$" _exec "${_exec}")
string(REPLACE "\\" "\\\\" _exec "${_exec}")
string(REPLACE "%" "%%" _exec "${_exec}")

file(READ "${ZORVIK_DESKTOP_TEMPLATE}" _entry)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=\"${_exec}\"" _entry "${_entry}")
string(REGEX REPLACE "\nTryExec=[^\n]*" "\nTryExec=${_program}/zorvik" _entry "${_entry}")
string(REGEX REPLACE "\nIcon=[^\n]*" "\nIcon=${_program}/zorvik.png\nPath=${_program}" _entry "${_entry}")
file(WRITE "${ZORVIK_DESKTOP_WORK}" "${_entry}")
file(INSTALL DESTINATION "${_applications}" TYPE FILE FILES "${ZORVIK_DESKTOP_WORK}")
