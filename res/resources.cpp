// Anchor for the compiled-in icons and bitmaps; the resource data itself comes from the .qrc step.
