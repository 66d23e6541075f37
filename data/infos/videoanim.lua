-- The demo's video item animations: the television's clip stops at these frames.
VideoAnim = {
  { Name = "tv_show", Video = "television", Frames = "0, 24|48", Start = true },
  -- The gallery tray's television: a first stretch at once, one more for each right pick.
  { Name = "gallery_tv", Video = "gt_tv", Frames = "12, 24, 36", Start = true },
}
