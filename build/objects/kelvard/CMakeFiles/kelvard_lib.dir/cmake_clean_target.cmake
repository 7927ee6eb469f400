file(REMOVE_RECURSE
  "libkelvard_lib.a"
)
