<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BA1</name>
    <message>
        <source>观看记录无法保存（磁盘空间不足？），原有记录未改动。</source>
        <translation>The viewing history could not be saved (disk full?); the previous history is unchanged.</translation>
    </message>
    <message>
        <source>⊙精简模式</source>
        <translation>⊙Compact</translation>
    </message>
    <message>
        <source>独立窗口播放</source>
        <translation>Play in a small window of its own</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>我的</source>
        <translation>Mine</translation>
    </message>
    <message>
        <source>发布</source>
        <translation>Post</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>换肤</source>
        <translation>Skins</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>正准备播放下一集，请稍后...</source>
        <translation>Getting the next episode ready, please wait...</translation>
    </message>
    <message>
        <source>准备就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>视频调节</source>
        <translation>Video adjustments</translation>
    </message>
    <message>
        <source>游戏功能暂未推出。</source>
        <translation>Games are not available yet.</translation>
    </message>
</context>
<context>
    <name>CommandMedia</name>
    <message>
        <source>找不到文件：</source>
        <translation>File not found: </translation>
    </message>
    <message>
        <source>不能播放文件夹：</source>
        <translation>A folder cannot be played: </translation>
    </message>
    <message>
        <source>不知道文件所在的文件夹：</source>
        <translation>The file&apos;s folder is unknown: </translation>
    </message>
    <message>
        <source>不能播放这个地址：</source>
        <translation>This address cannot be played: </translation>
    </message>
</context>
<context>
    <name>Continuation</name>
    <message>
        <source>读取下一集数据出错，稍后将重新读取！</source>
        <translation>Reading the next episode failed; it will be read again shortly.</translation>
    </message>
    <message>
        <source>播放完毕</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>无法自动关机：</source>
        <translation>Cannot switch off automatically: </translation>
    </message>
</context>
<context>
    <name>FileDrops</name>
    <message>
        <source>不是影音文件，不能播放：</source>
        <translation>Not a video or audio file, cannot be played: </translation>
    </message>
    <message>
        <source>不能播放文件夹：</source>
        <translation>A folder cannot be played: </translation>
    </message>
</context>
<context>
    <name>FullScreenControls</name>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>退出全屏</source>
        <translation>Exit full screen</translation>
    </message>
    <message>
        <source>退出全屏 (Esc)</source>
        <translation>Exit full screen (Esc)</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
</context>
<context>
    <name>HistoryCommands</name>
    <message>
        <source>提示：</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>确定要删除全部[本地播放]列表吗？</source>
        <translation>Delete the whole [local files] list?</translation>
    </message>
    <message>
        <source>确定要删除全部[网络任务]列表吗？</source>
        <translation>Delete the whole [network tasks] list?</translation>
    </message>
    <message>
        <source>确定要删除 [%1] 下面的这些文件吗？</source>
        <translation>Delete these files in [%1]?</translation>
    </message>
    <message>
        <source>部分文件可能正在使用中，未删除成功！请手动删除！</source>
        <translation>Some files may be in use and were not deleted. Please delete them by hand.</translation>
    </message>
</context>
<context>
    <name>LinkRouter</name>
    <message>
        <source>无法播放：网页给出的不是可以播放的网络地址</source>
        <translation>Cannot play: the page did not give a playable network address</translation>
    </message>
    <message>
        <source>%1不存在</source>
        <translation>%1 does not exist</translation>
    </message>
</context>
<context>
    <name>LocalTerminalLink</name>
    <message>
        <source>P2P终端没有响应</source>
        <translation>The P2P terminal does not answer</translation>
    </message>
</context>
<context>
    <name>MpvPlayer</name>
    <message>
        <source>无法播放：文件不存在或不能读取</source>
        <translation>Cannot play: the file does not exist or cannot be read</translation>
    </message>
    <message>
        <source>无法播放：不支持这种播放地址</source>
        <translation>Cannot play: this kind of address is not supported</translation>
    </message>
    <message>
        <source>无法连接P2P终端</source>
        <translation>Cannot reach the P2P terminal</translation>
    </message>
    <message>
        <source>播放器无法启动</source>
        <translation>The player cannot start</translation>
    </message>
</context>
<context>
    <name>PopupMenus</name>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>前进</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>主页</source>
        <translation>Home page</translation>
    </message>
    <message>
        <source>软件设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>关于我们</source>
        <translation>About</translation>
    </message>
    <message>
        <source>帮助提示</source>
        <translation>Help tips</translation>
    </message>
    <message>
        <source>升级检测</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>退出软件</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>开启播放完自动关机</source>
        <translation>Switch off when playback ends</translation>
    </message>
    <message>
        <source>取消播放完自动关机</source>
        <translation>Do not switch off when playback ends</translation>
    </message>
    <message>
        <source>绿竹青青</source>
        <translation>Green bamboo</translation>
    </message>
    <message>
        <source>海洋之心</source>
        <translation>Heart of the ocean</translation>
    </message>
    <message>
        <source>红梅迎风</source>
        <translation>Plum blossom</translation>
    </message>
    <message>
        <source>紫影梦幻</source>
        <translation>Purple dream</translation>
    </message>
    <message>
        <source>播放选定</source>
        <translation>Play selected</translation>
    </message>
    <message>
        <source>删除任务</source>
        <translation>Delete task</translation>
    </message>
    <message>
        <source>删除已下载文件</source>
        <translation>Delete downloaded files</translation>
    </message>
    <message>
        <source>删除任务列表</source>
        <translation>Delete the task list</translation>
    </message>
    <message>
        <source>管理下载文件</source>
        <translation>Manage downloaded files</translation>
    </message>
</context>
<context>
    <name>QvodAddress</name>
    <message>
        <source>文件名为空</source>
        <translation>the file name is empty</translation>
    </message>
    <message>
        <source>文件名含有路径字符</source>
        <translation>the file name contains path characters</translation>
    </message>
    <message>
        <source>文件名含有控制字符</source>
        <translation>the file name contains control characters</translation>
    </message>
    <message>
        <source>无效的qvod地址：%1</source>
        <translation>Invalid qvod address: %1</translation>
    </message>
    <message>
        <source>不是qvod://开头</source>
        <translation>it does not start with qvod://</translation>
    </message>
    <message>
        <source>应为 大小|哈希|文件名|</source>
        <translation>expected size|hash|file name|</translation>
    </message>
    <message>
        <source>大小不是正整数</source>
        <translation>the size is not a positive whole number</translation>
    </message>
    <message>
        <source>哈希应为40位十六进制数字</source>
        <translation>the hash must be 40 hexadecimal digits</translation>
    </message>
</context>
<context>
    <name>QvodSupervision</name>
    <message>
        <source>P2P终端已退出，正在重新启动</source>
        <translation>The P2P terminal ended; starting it again</translation>
    </message>
    <message>
        <source>P2P终端没有响应，正在等待</source>
        <translation>The P2P terminal does not answer; waiting</translation>
    </message>
</context>
<context>
    <name>ScreenSaverInhibitor</name>
    <message>
        <source>正在播放视频</source>
        <translation>Playing a video</translation>
    </message>
</context>
<context>
    <name>SeekVolumeKeys</name>
    <message>
        <source>音量：%1%</source>
        <translation>Volume: %1%</translation>
    </message>
    <message>
        <source>没有可截取的画面</source>
        <translation>No picture to capture</translation>
    </message>
    <message>
        <source>截图已保存到 %1</source>
        <translation>Screenshot saved to %1</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>提示：</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>程序检测到您的电脑未安装快播(Qvod)播放器，是否要下载Qvod播放器？</source>
        <translation>The Qvod player was not found on this computer. Download the Qvod player?</translation>
    </message>
</context>
<context>
    <name>StatusMonitor</name>
    <message>
        <source>Zorbidud提示:</source>
        <translation>Zorbidud note:</translation>
    </message>
    <message>
        <source>准备就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>即将播放完毕，正准备自动关机！</source>
        <translation>Playback is about to end; getting ready to switch off!</translation>
    </message>
    <message>
        <source>正在准备播放下一集！</source>
        <translation>Getting the next episode ready!</translation>
    </message>
    <message>
        <source>开始缓冲下一集！</source>
        <translation>Buffering the next episode!</translation>
    </message>
</context>
<context>
    <name>StatusText</name>
    <message>
        <source>播放完毕</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>准备就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>播放中(%1 Kbps)</source>
        <translation>Playing (%1 Kbps)</translation>
    </message>
    <message>
        <source>  如播放卡，先暂停1-2分钟，等等更流畅</source>
        <translation>  If playback stutters, pause for 1-2 minutes and it will run smoother</translation>
    </message>
    <message>
        <source>正在缓冲 (%1Kbps/S)   如播放卡，先暂停1-2分钟，等等更流畅</source>
        <translation>Buffering (%1 Kbps/s)   If playback stutters, pause for 1-2 minutes and it will run smoother</translation>
    </message>
    <message>
        <source>等待中</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>准备读</source>
        <translation>Preparing to read</translation>
    </message>
    <message>
        <source>重连中</source>
        <translation>Reconnecting</translation>
    </message>
    <message>
        <source>BT种子下载中</source>
        <translation>Downloading the BT torrent</translation>
    </message>
    <message>
        <source>正在连接 (%1KB/S)  请等待大约30秒，即可观看</source>
        <translation>Connecting (%1 KB/s)  Please wait about 30 seconds to watch</translation>
    </message>
    <message>
        <source>正在停止</source>
        <translation>Stopping</translation>
    </message>
    <message>
        <source>播放速度：%1倍</source>
        <translation>Speed: %1x</translation>
    </message>
    <message>
        <source>30秒内没有找到可以下载的用户，仍在继续寻找……</source>
        <translation>No peer to download from found in 30 seconds; still looking…</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>关闭 Zorbidud 最小化到托盘吗？</source>
        <translation>Minimize Zorbidud to the notification area when closed?</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>提示：</source>
        <translation>Note:</translation>
    </message>
</context>
<context>
    <name>TrackMenu</name>
    <message>
        <source>轨道 %1</source>
        <translation>Track %1</translation>
    </message>
    <message>
        <source> (外挂)</source>
        <translation> (external)</translation>
    </message>
    <message>
        <source>字幕</source>
        <translation>Subtitles</translation>
    </message>
    <message>
        <source>关闭字幕</source>
        <translation>Subtitles off</translation>
    </message>
    <message>
        <source>音轨</source>
        <translation>Audio tracks</translation>
    </message>
    <message>
        <source>加载字幕…</source>
        <translation>Load subtitles…</translation>
    </message>
    <message>
        <source>字幕文件|*.srt;*.ass;*.ssa;*.vtt|所有文件|*.*</source>
        <translation>Subtitle files|*.srt;*.ass;*.ssa;*.vtt|All files|*.*</translation>
    </message>
</context>
<context>
    <name>TransportBar</name>
    <message>
        <source>选择播放文件</source>
        <translation>Choose a file to play</translation>
    </message>
    <message>
        <source>影音文件|*.rm;*.rmvb;*.wmv;*.mp3;*wma;*mid;*wav;*mpg;*mp4|所有文件|*.*</source>
        <translation>Video and audio files|*.rm;*.rmvb;*.wmv;*.mp3;*wma;*mid;*wav;*mpg;*mp4|All files|*.*</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>正在播放</source>
        <translation>Playing</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
</context>
<context>
    <name>UpdateCheck</name>
    <message>
        <source>检测到最新版本 %1 ,你需要现在升级吗？</source>
        <translation>A newer version %1 is out. Upgrade now?</translation>
    </message>
    <message>
        <source>Zorbidud提示：</source>
        <translation>Zorbidud note:</translation>
    </message>
    <message>
        <source>提示：</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>你现在使用的是最新版本，无需升级！</source>
        <translation>You are using the newest version; there is nothing to upgrade.</translation>
    </message>
</context>
<context>
    <name>VideoAdjustPanel</name>
    <message>
        <source>亮度</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>对比度</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>饱和度</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>伽马</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>色调</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>视频调节</source>
        <translation>Video adjustments</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>WebHousekeeping</name>
    <message>
        <source>Error！出错了<byte value="xd"/>
<byte value="xd"/>
1.请检查你的网络连接<byte value="xd"/>
2.软件网络出现了故障<byte value="xd"/>
3.请点此尝试重新连接<byte value="xd"/>
4.请尝试重新启动软件<byte value="xd"/>
</source>
        <translation>Error! Something went wrong<byte value="xd"/>
<byte value="xd"/>
1. Check your network connection<byte value="xd"/>
2. The program&apos;s network failed<byte value="xd"/>
3. Click here to connect again<byte value="xd"/>
4. Try starting the program again<byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>WindowTexts</name>
    <message>
        <source>置顶</source>
        <translation>Keep on top</translation>
    </message>
    <message>
        <source>取消置顶</source>
        <translation>Stop keeping on top</translation>
    </message>
    <message>
        <source>关闭侧栏</source>
        <translation>Hide side panel</translation>
    </message>
    <message>
        <source>显示侧栏</source>
        <translation>Show side panel</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>∴ 清空任务</source>
        <translation>∴ Clear tasks</translation>
    </message>
    <message>
        <source>∴ 清空列表</source>
        <translation>∴ Clear list</translation>
    </message>
    <message>
        <source>登陆</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>静音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>取消静音</source>
        <translation>Sound on</translation>
    </message>
    <message>
        <source>已开启自动关机</source>
        <translation>Switch-off after playback is on</translation>
    </message>
    <message>
        <source>计划关机</source>
        <translation>Switch off after playback</translation>
    </message>
</context>
</TS>
