# Writes a program's manual page from its --help text, so the page and the
# text never disagree. Run at build time:
#   cmake -DPROGRAM=path -DNAME=name -DVERSION=v -DOUTPUT=file.1 -P help_to_man.cmake
# The first line ("usage: ...") becomes the synopsis, the first paragraph
# after it the one-line description, and the whole text the description,
# kept as written (no filling), so its columns stay lined up.
foreach(required PROGRAM NAME VERSION OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "help_to_man.cmake needs -D${required}=...")
  endif()
endforeach()

# A sanitizer build's leak report at exit would fail the build over a text.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${PROGRAM} --help
  OUTPUT_VARIABLE help RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help failed (${status}): ${errors}")
endif()

# roff: a backslash is written \e; a line starting with . or ' would be a request.
string(REPLACE "\\" "\\e" text "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
string(REGEX REPLACE "\n+$" "" text "${text}")

string(REGEX MATCH "^[^\n]*" usage "${text}")
string(REGEX REPLACE "^[Uu]sage: *" "" usage "${usage}")
# (REGEX REPLACE would match "^" again after each cut, so the first line is cut by position.)
string(FIND "${text}" "\n" first_break)
math(EXPR body_start "${first_break} + 1")
string(SUBSTRING "${text}" ${body_start} -1 body)
string(REGEX REPLACE "^\n+" "" body "${body}")
# The description: the first paragraph, on one line, to its first full stop.
string(REGEX MATCH "^[^\n]+(\n[^\n]+)*" summary "${body}")
string(REPLACE "\n" " " summary "${summary}")
string(REGEX REPLACE "\\.( .*)?$" "" summary "${summary}")

set(see_also daybrite-today daybrite-pim daybrite-reg deduzuvuve)
list(REMOVE_ITEM see_also ${NAME})
list(TRANSFORM see_also APPEND "(1)")
list(JOIN see_also ", " see_also)
string(TOUPPER "${NAME}" title)
file(WRITE "${OUTPUT}" ".TH ${title} 1 \"\" \"Daybrite ${VERSION}\" \"User Commands\"
.SH NAME
${NAME} \\- ${summary}
.SH SYNOPSIS
.nf
${usage}
.fi
.SH DESCRIPTION
.nf
${body}
.fi
.SH SEE ALSO
${see_also}
The README in share/doc/daybrite.
")
