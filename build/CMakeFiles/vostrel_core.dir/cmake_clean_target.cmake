file(REMOVE_RECURSE
  "libvostrel_core.a"
)
