-- The demo's video item animations: the television's clip stops at these frames.
VideoAnim = {
  { Name = "tv_show", Video = "television", Frames = "0, 24|48", Start = true },
}
