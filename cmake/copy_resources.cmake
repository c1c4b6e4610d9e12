# Copies the shipped data beside the executable without overwriting what the program or the
# user changed there since: a file is copied when it is missing or the shipped one is newer.
# The copy gets the time of copying, so a later change beside the executable stays newer.
file(GLOB_RECURSE _files RELATIVE "${SRC}" "${SRC}/*")
foreach(_f IN LISTS _files)
  set(_s "${SRC}/${_f}")
  set(_d "${DST}/${_f}")
  if(NOT EXISTS "${_d}" OR "${_s}" IS_NEWER_THAN "${_d}")
    get_filename_component(_dir "${_d}" DIRECTORY)
    file(MAKE_DIRECTORY "${_dir}")
    file(COPY_FILE "${_s}" "${_d}")
  endif()
endforeach()
