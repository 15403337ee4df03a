# The library's layers, lowest first; each entry names the folders of src/
# in one layer. A folder may include its own headers and those of every
# folder in a layer below its own, never one beside it or above it.
# src/CMakeLists.txt builds each folder with only those folders on its
# include path, and tests/layers checks every include line against this
# table, so an include that runs back up fails the build and the tests.
set(QUINTARA_LAYERS
  # text conversion and formatting, exception guards, result codes
  "base"
  # the few Linux calls: descriptors with deadlines, sockets, termios, sysfs
  "platform"
  # the port classes, and the USB and serial listings that resolve their names
  "ports"
  # handles, the registry, leases, writes and reads, the diagnostic lines
  "core"
  # what several command languages share: rasters, the label status
  "image label"
  # the command languages and the other export families
  "escpos tspl cpcl zpl diagnostics discovery")

# languages/, beside src/, holds the printer languages as data (header-only,
# without dependencies): the folders of this layer and the ones above it may
# read it too.
set(QUINTARA_LANGUAGE_TABLES_FROM "image")
