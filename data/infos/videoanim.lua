-- The demo's video item animations: the television's clip stops at these frames.
VideoAnim = {
  { Name = "tv_show", Video = "television", Frames = "0, 24|48", Start = true },
  -- The gallery tray's television: its short scene plays to frame 5 at once, to 10 after a
  -- right pick.
  { Name = "gallery_tv", Video = "gt_tv", Frames = "5, 10", Start = true },
}
