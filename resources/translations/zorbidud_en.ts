<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AccountRequests</name>
    <message>
        <source>错误，网络繁忙，请重新尝试！</source>
        <translation>Error: the network is busy, please try again!</translation>
    </message>
    <message>
        <source>用户名或密码输入有误！</source>
        <translation>The user name or password is not valid!</translation>
    </message>
    <message>
        <source>该用户名不存在，请重新输入！</source>
        <translation>There is no such user, please enter it again!</translation>
    </message>
    <message>
        <source>密码错误，请重新输入密码！</source>
        <translation>Wrong password, please enter it again!</translation>
    </message>
    <message>
        <source>注册成功!请牢记你的密码：%1</source>
        <translation>Signed up! Keep your password in mind: %1</translation>
    </message>
    <message>
        <source>该用户名已经存在！</source>
        <translation>This user name is taken!</translation>
    </message>
    <message>
        <source>你已经注册过，请不要重复注册！</source>
        <translation>You have signed up already; please do not sign up again!</translation>
    </message>
    <message>
        <source>用户名错误无法找回密码!</source>
        <translation>Wrong user name: the password cannot be recovered!</translation>
    </message>
    <message>
        <source>网络繁忙，请稍后尝试！</source>
        <translation>The network is busy, please try later!</translation>
    </message>
</context>
<context>
    <name>BA1</name>
    <message>
        <source>观看记录无法保存（磁盘空间不足？），原有记录未改动。</source>
        <translation>The viewing history could not be saved (disk full?); the previous history is unchanged.</translation>
    </message>
    <message>
        <source>游戏功能暂未推出。</source>
        <translation>Games are not available yet.</translation>
    </message>
</context>
<context>
    <name>BA3</name>
    <message>
        <source>保存软件界面大小</source>
        <translation>Keep the window size</translation>
    </message>
    <message>
        <source>自动缓冲下一集</source>
        <translation>Buffer the next episode</translation>
    </message>
    <message>
        <source>自动播放下一集</source>
        <translation>Play the next episode</translation>
    </message>
    <message>
        <source>记录影片播放进度</source>
        <translation>Remember where each film stopped</translation>
    </message>
    <message>
        <source>精简播放时隐藏播放工具条</source>
        <translation>Hide the player bar in compact mode</translation>
    </message>
    <message>
        <source>关闭软件最小化到托盘</source>
        <translation>Close to the notification area</translation>
    </message>
    <message>
        <source>关闭软件同时关闭快播(Qvod)</source>
        <translation>Quit Qvod when quitting</translation>
    </message>
    <message>
        <source>启动软件不启动快播(Qvod)</source>
        <translation>Do not start Qvod at start</translation>
    </message>
    <message>
        <source>托盘显示气泡提示</source>
        <translation>Show notification balloons</translation>
    </message>
    <message>
        <source>关于软件</source>
        <translation>About</translation>
    </message>
    <message>
        <source>软件设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>下载设置</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Zorbidud是一款以快播QVOD为核心的</source>
        <translation>Zorbidud is a player built</translation>
    </message>
    <message>
        <source>播放软件。</source>
        <translation>around QVOD.</translation>
    </message>
    <message>
        <source>软件以搜索引擎的方式整合了互联网上的</source>
        <translation>Like a search engine, it brings together</translation>
    </message>
    <message>
        <source>QVOD媒体资源。为用户提供方便快捷的浏</source>
        <translation>the QVOD media of the internet, for quick</translation>
    </message>
    <message>
        <source>览体验。</source>
        <translation>and easy browsing.</translation>
    </message>
    <message>
        <source>版本 3.0    发布日期 2010.5.1</source>
        <translation>Version 3.0    released 2010.5.1</translation>
    </message>
    <message>
        <source>播放设置</source>
        <translation>Playback</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>应用(&amp;A)</source>
        <translation>&amp;Apply</translation>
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
    <name>DownloadsPage</name>
    <message>
        <source>不限制</source>
        <translation>No limit</translation>
    </message>
    <message>
        <source>浏览…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>下载目录：</source>
        <translation>Download folder:</translation>
    </message>
    <message>
        <source>下载限速：</source>
        <translation>Download limit:</translation>
    </message>
    <message>
        <source>上传限速：</source>
        <translation>Upload limit:</translation>
    </message>
    <message>
        <source>下载完成后继续做种（上传给其他用户）</source>
        <translation>Keep seeding complete media (upload to other users)</translation>
    </message>
    <message>
        <source>使用硬件解码（不确定时请不要开启）</source>
        <translation>Hardware decoding (leave off when unsure)</translation>
    </message>
    <message>
        <source>P2P终端中的影片：</source>
        <translation>Media in the P2P terminal:</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>进度</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>Peers</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下载目录必须是完整路径（以 / 开头）。</source>
        <translation>The download folder must be a full path (starting with /).</translation>
    </message>
    <message>
        <source>下载目录的路径太长（最多 %1 个字符）。</source>
        <translation>The download folder&apos;s path is too long (at most %1 characters).</translation>
    </message>
    <message>
        <source>无法写入下载目录：%1</source>
        <translation>Cannot write into the download folder: %1</translation>
    </message>
    <message>
        <source>设置无法保存（磁盘空间不足？）。</source>
        <translation>The settings could not be saved (disk full?).</translation>
    </message>
    <message>
        <source>设置已应用。</source>
        <translation>Settings applied.</translation>
    </message>
    <message>
        <source>P2P终端未接受新设置（%1），它下次启动时使用新设置。</source>
        <translation>The P2P terminal did not take the new settings (%1); it uses them from its next start.</translation>
    </message>
    <message>
        <source>选择下载目录</source>
        <translation>Choose the download folder</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>P2P终端没有运行或没有响应。</source>
        <translation>The P2P terminal is not running or does not answer.</translation>
    </message>
    <message>
        <source>提示：</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>P2P终端没有响应，文件未删除。</source>
        <translation>The P2P terminal does not answer; the files were not deleted.</translation>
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
    <name>HelpTips</name>
    <message>
        <source>Zorbidud可以播放本机影音文件了</source>
        <translation>Zorbidud plays the files of this computer too</translation>
    </message>
    <message>
        <source>点击播放器下方的 | 打开本地电脑上的文件就可以播放</source>
        <translation>Click the | button below the player to open a file</translation>
    </message>
    <message>
        <source>播放过的文件保存在[本地列表]中，方便下次观看</source>
        <translation>Files played are kept in [Local list] for next time</translation>
    </message>
    <message>
        <source>影片播放时，可以用键盘方向键来调整影片进度和音量</source>
        <translation>The arrow keys seek and set the volume in a film</translation>
    </message>
    <message>
        <source>方向键→ 影片快进 | 方向键← 影片快退</source>
        <translation>→ forward | ← back</translation>
    </message>
    <message>
        <source>方向键↑增大音量 | 方向键↓减小音量</source>
        <translation>↑ louder | ↓ quieter</translation>
    </message>
    <message>
        <source>空格键暂停/播放</source>
        <translation>Space: pause / play</translation>
    </message>
    <message>
        <source>鼠标放到软件边框上,按住鼠标左键,可以拉伸调整界面大小</source>
        <translation>Drag the window&apos;s border to resize it</translation>
    </message>
    <message>
        <source>你可以在软件设置中选择退出时是否保存软件界面大小</source>
        <translation>The settings can keep the window&apos;s size at exit</translation>
    </message>
    <message>
        <source>下次打开软件时，界面大小就是你保存的大小</source>
        <translation>The next start opens it at the size kept</translation>
    </message>
    <message>
        <source>右侧网络任务列表中是你观看过的网络影片列表</source>
        <translation>The network list on the right: the films you watched</translation>
    </message>
    <message>
        <source>软件列表中的影片保存了你上次观看的集数和进度条</source>
        <translation>It keeps each film&apos;s episode and where you stopped</translation>
    </message>
    <message>
        <source>点击列表中的影片会直接从你上次退出时保存的进度播放</source>
        <translation>A click on a film plays it on from where you stopped</translation>
    </message>
    <message>
        <source>Zorbidud是以快播(Qvod)为核心的播放软件</source>
        <translation>Zorbidud is a player built around Qvod</translation>
    </message>
    <message>
        <source>快播是边看边下的方式，下载的影片文件一般保存在%1</source>
        <translation>Qvod downloads while you watch, usually into %1</translation>
    </message>
    <message>
        <source>记得定时删除你下载过的影片。以免硬盘不足，影响观看。</source>
        <translation>Delete old downloads now and then to keep disk space.</translation>
    </message>
    <message>
        <source>Zorbidud在退出的时候可以选择是否退出Qvod播放器</source>
        <translation>Zorbidud can quit the Qvod player when it quits</translation>
    </message>
    <message>
        <source>你可以在软件设置中自己设置。</source>
        <translation>Choose it in the settings.</translation>
    </message>
    <message>
        <source>观看网络影片时，切勿关闭Qvod软件，否则无法缓冲。</source>
        <translation>Do not close Qvod while watching, or nothing buffers.</translation>
    </message>
    <message>
        <source>帮助提示</source>
        <translation>Help tips</translation>
    </message>
    <message>
        <source>你知道吗</source>
        <translation>Did you know</translation>
    </message>
    <message>
        <source>第</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>条</source>
        <translation> </translation>
    </message>
    <message>
        <source>下一条(&amp;N)</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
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
    <name>LoginWindow</name>
    <message>
        <source>用户登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>账 号：</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>密 码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>登 陆</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>还没注册?</source>
        <translation>Sign up?</translation>
    </message>
    <message>
        <source>找回密码？</source>
        <translation>Lost password?</translation>
    </message>
    <message>
        <source>注册账号：</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>设置密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>重复密码：</source>
        <translation>Repeat:</translation>
    </message>
    <message>
        <source>确认注册</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>可用字母,数字,汉字,3-10位</source>
        <translation>Letters, digits, Chinese; 3-10</translation>
    </message>
    <message>
        <source>长度6-16位</source>
        <translation>6 to 16 characters</translation>
    </message>
    <message>
        <source>●密码不能少于6位不能多于16位</source>
        <translation>●Password: 6 to 16 characters</translation>
    </message>
    <message>
        <source>用户登陆</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>用户注册</source>
        <translation>Sign up</translation>
    </message>
    <message>
        <source>请输入登录账号和密码</source>
        <translation>Please enter your user name and password</translation>
    </message>
    <message>
        <source>登录账号含有非法字符</source>
        <translation>The user name holds characters not allowed</translation>
    </message>
    <message>
        <source>密码含有非法字符</source>
        <translation>The password holds characters not allowed</translation>
    </message>
    <message>
        <source>找回密码必须输入账号！</source>
        <translation>Enter your user name to recover the password!</translation>
    </message>
    <message>
        <source>●两次密码不一致</source>
        <translation>●The passwords differ</translation>
    </message>
    <message>
        <source>账号名含有非法字符(只能为数字-字母-汉字)</source>
        <translation>The user name holds characters not allowed (only digits, letters, Chinese)</translation>
    </message>
    <message>
        <source>密码含有非法字符(只能为数字-字母-汉字)</source>
        <translation>The password holds characters not allowed (only digits, letters, Chinese)</translation>
    </message>
    <message>
        <source>正在提交注册.</source>
        <translation>Signing up.</translation>
    </message>
    <message>
        <source>●用户名不能为空</source>
        <translation>●The user name is empty</translation>
    </message>
    <message>
        <source>●用户名必须3-10位</source>
        <translation>●User name: 3 to 10 characters</translation>
    </message>
    <message>
        <source>●密码不能为空</source>
        <translation>●The password is empty</translation>
    </message>
    <message>
        <source>重复确认密码</source>
        <translation>Repeat the password</translation>
    </message>
</context>
<context>
    <name>MainWindowWidgets</name>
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
    <name>MusicBox</name>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>音乐盒</source>
        <translation>Music box</translation>
    </message>
</context>
<context>
    <name>PlayerAreaWidgets</name>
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
    <name>QvodFeed</name>
    <message>
        <source>下载目录所在的磁盘已满，无法继续下载。</source>
        <translation>The download folder&apos;s disk is full: the download cannot go on.</translation>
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
