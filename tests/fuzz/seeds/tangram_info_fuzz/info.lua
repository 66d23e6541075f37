TangramData = { { Name = 'demo', File = 'demo', BGScene = '', Layer = 2, OverlayImageSet = 'a,b|c', ColorImageSet = 'x|y' }, { File = 'nameless' }, 'junk' }
