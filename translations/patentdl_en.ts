<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>About</name>
    <message>
        <source>版本：%1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>使用的程序库：</source>
        <translation>Libraries used:</translation>
    </message>
    <message>
        <source>Qt %1（LGPL-3.0）</source>
        <translation>Qt %1 (LGPL-3.0)</translation>
    </message>
    <message>
        <source>Qt WebEngine %1，Chromium %2（LGPL-3.0；Chromium：BSD-3-Clause 等）</source>
        <translation>Qt WebEngine %1, Chromium %2 (LGPL-3.0; Chromium: BSD-3-Clause and others)</translation>
    </message>
    <message>
        <source>libqpdf %1（Apache-2.0）</source>
        <translation>libqpdf %1 (Apache-2.0)</translation>
    </message>
    <message>
        <source>本机数据的位置（可备份）：</source>
        <translation>Where this computer keeps your data (can be backed up):</translation>
    </message>
    <message>
        <source>设置：%1</source>
        <translation>Settings: %1</translation>
    </message>
    <message>
        <source>浏览器配置（Cookie）：%1</source>
        <translation>Browser profile (cookies): %1</translation>
    </message>
    <message>
        <source>浏览器缓存：%1</source>
        <translation>Browser cache: %1</translation>
    </message>
    <message>
        <source>程序数据（SaveList.dat 等）：%1</source>
        <translation>Program data (SaveList.dat and others): %1</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>在内置浏览器中检索欧洲专利，把检索结果整理成专利列表，分析每件专利的PDF页面并批量下载，再把下载的PDF文件合并成一个文件。</source>
        <translation>Searches European patents in the built-in browser, arranges the search results into a patent list, analyses the PDF pages of each patent and downloads them in batches, then merges the downloaded PDF files into one file.</translation>
    </message>
</context>
<context>
    <name>AnalysisSelection</name>
    <message>
        <source>分析未分析项</source>
        <translation>Analyze Unanalyzed Items</translation>
    </message>
    <message>
        <source>分析选中项</source>
        <translation>Analyze Selected Items</translation>
    </message>
    <message>
        <source>分析失败项</source>
        <translation>Analyze Failed Items</translation>
    </message>
    <message>
        <source>分析无PDF项</source>
        <translation>Analyze Items Without PDF</translation>
    </message>
    <message>
        <source>分析全部</source>
        <translation>Analyze All</translation>
    </message>
</context>
<context>
    <name>AppTitle</name>
    <message>
        <source>Vornix欧洲专利检索批量下载管理器</source>
        <translation>Vornix European Patent Search and Batch Download Manager</translation>
    </message>
</context>
<context>
    <name>AutoPageJoin</name>
    <message>
        <source>正在自动合并：%1 识别文字 %2/%3 页</source>
        <translation>Joining automatically: %1 recognizing text, page %2 of %3</translation>
    </message>
    <message>
        <source>已自动合并：%1 %2</source>
        <translation>Joined automatically: %1 %2</translation>
    </message>
    <message>
        <source>自动合并未完成：%1 %2</source>
        <translation>Automatic join not completed: %1 %2</translation>
    </message>
    <message>
        <source>自动合并未完成：%1 %2 %3</source>
        <translation>Automatic join not completed: %1 %2 %3</translation>
    </message>
</context>
<context>
    <name>CacheRowModel</name>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>SIZE(Byte)</source>
        <translation>Size (Bytes)</translation>
    </message>
    <message>
        <source>FilePath</source>
        <translation>File Path</translation>
    </message>
    <message>
        <source>用户:</source>
        <translation>User:</translation>
    </message>
</context>
<context>
    <name>CacheTools</name>
    <message>
        <source>IE缓存清空完毕！</source>
        <translation>The IE cache has been cleared!</translation>
    </message>
</context>
<context>
    <name>CacheViewer</name>
    <message>
        <source>用户</source>
        <translation>User</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
    <message numerus="yes">
        <source>出错!!!共有%n 个文件</source>
        <translation>
            <numerusform>Error!!! %n file in total</numerusform>
            <numerusform>Error!!! %n files in total</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>共有%n 个文件</source>
        <translation>
            <numerusform>%n file in total</numerusform>
            <numerusform>%n files in total</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ClientState</name>
    <message>
        <source>0 无状态可报告。</source>
        <translation>0 No status to report.</translation>
    </message>
    <message>
        <source>1 正在查询所指定的主机的 IP 地址...</source>
        <translation>1 Looking up the IP address of the specified host...</translation>
    </message>
    <message>
        <source>2 已成功地找到所指定的主机的 IP 地址。</source>
        <translation>2 Found the IP address of the specified host.</translation>
    </message>
    <message>
        <source>3 正在与主机连接...</source>
        <translation>3 Connecting to the host...</translation>
    </message>
    <message>
        <source>4 已与主机连接成功。</source>
        <translation>4 Connected to the host.</translation>
    </message>
    <message>
        <source>5 正在向主机发送请求...</source>
        <translation>5 Sending the request to the host...</translation>
    </message>
    <message>
        <source>6 发送请求已成功。</source>
        <translation>6 Request sent.</translation>
    </message>
    <message>
        <source>7 正在接收主机的响应...</source>
        <translation>7 Receiving the host&apos;s response...</translation>
    </message>
    <message>
        <source>8 已成功地接收到主机的响应。</source>
        <translation>8 Received the host&apos;s response.</translation>
    </message>
    <message>
        <source>9 正在解除与主机的连接...</source>
        <translation>9 Disconnecting from the host...</translation>
    </message>
    <message>
        <source>10 已成功地与主机解除了连接。</source>
        <translation>10 Disconnected from the host.</translation>
    </message>
    <message>
        <source>11 与主机通讯时出现了错误:%1</source>
        <translation>11 Error communicating with the host: %1</translation>
    </message>
    <message>
        <source>12 该请求已经完成，并且所有数据均已接收到。</source>
        <translation>12 The request is complete and all data has been received.</translation>
    </message>
</context>
<context>
    <name>CopyFiles</name>
    <message>
        <source>创建文件夹出错！</source>
        <translation>The folder could not be created!</translation>
    </message>
    <message>
        <source>复制文件完成！</source>
        <translation>The files have been copied!</translation>
    </message>
    <message>
        <source>%2 个文件中有 %1 个未能复制：</source>
        <translation>%1 of %2 files could not be copied:</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>源文件已不存在</source>
        <translation>The source file no longer exists</translation>
    </message>
</context>
<context>
    <name>CopyRule</name>
    <message>
        <source>跳过</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>覆盖</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>自动重命名</source>
        <translation>Rename automatically</translation>
    </message>
    <message>
        <source>文件大小和修改时间均相同：覆盖；否则：自动重命名</source>
        <translation>Same size and modification time: overwrite; otherwise: rename automatically</translation>
    </message>
    <message>
        <source>文件大小相同：覆盖；否则：自动重命名</source>
        <translation>Same size: overwrite; otherwise: rename automatically</translation>
    </message>
</context>
<context>
    <name>CoverPicture</name>
    <message>
        <source>Vornix 欧洲专利检索</source>
        <translation>Vornix European Patent Search</translation>
    </message>
    <message>
        <source>批量下载管理器</source>
        <translation>Batch Download Manager</translation>
    </message>
    <message>
        <source>检索 · 分析 · 下载 · 合并</source>
        <translation>Search · Analyze · Download · Merge</translation>
    </message>
</context>
<context>
    <name>DownloadContext</name>
    <message>
        <source>完成下载:%1</source>
        <translation>Downloaded: %1</translation>
    </message>
    <message>
        <source>正在下载:%1</source>
        <translation>Downloading: %1</translation>
    </message>
    <message>
        <source>下载失败:%1</source>
        <translation>Download failed: %1</translation>
    </message>
</context>
<context>
    <name>DownloadList</name>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>文件大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>已下载数</source>
        <translation>Downloaded</translation>
    </message>
    <message>
        <source>百分比</source>
        <translation>Percent</translation>
    </message>
    <message>
        <source>保存路径</source>
        <translation>Save Path</translation>
    </message>
    <message>
        <source>总数:%1 正在下载:%2 等待:%3 已完成:%4 失败:%5</source>
        <translation>Total: %1 Downloading: %2 Waiting: %3 Done: %4 Failed: %5</translation>
    </message>
</context>
<context>
    <name>DownloadScheduler</name>
    <message>
        <source>下载方式：%1</source>
        <translation>Download mode: %1</translation>
    </message>
    <message>
        <source>出错项</source>
        <translation>Failed items</translation>
    </message>
    <message>
        <source>文件类型为HTM和HTML项</source>
        <translation>Items of type HTM and HTML</translation>
    </message>
    <message>
        <source>出错项和文件类型为HTM和HTML项</source>
        <translation>Failed items and items of type HTM and HTML</translation>
    </message>
</context>
<context>
    <name>DownloadToolbar</name>
    <message>
        <source>跳过</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>覆盖</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>切换</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>同名文件：</source>
        <translation>If the file exists:</translation>
    </message>
    <message>
        <source>两个文件下载间隔：</source>
        <translation>Interval between files:</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>线程数：</source>
        <translation>Threads:</translation>
    </message>
    <message>
        <source>开始下载</source>
        <translation>Start Download</translation>
    </message>
    <message>
        <source>停止下载</source>
        <translation>Stop Download</translation>
    </message>
    <message>
        <source>网页登录</source>
        <translation>Web Login</translation>
    </message>
    <message>
        <source>自动重新下载：</source>
        <translation>Re-download automatically:</translation>
    </message>
    <message>
        <source>有5个以上下载出错或者网页文件，就停止下载</source>
        <translation>Stop downloading after more than 5 failures or web-page files</translation>
    </message>
    <message>
        <source>当有待下载项时，自动启动下载</source>
        <translation>Start downloading automatically when items are waiting</translation>
    </message>
    <message>
        <source>声音提示</source>
        <translation>Sound alerts</translation>
    </message>
    <message>
        <source>下载列表：</source>
        <translation>Download list:</translation>
    </message>
    <message numerus="yes">
        <source>%n条</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DownloadView</name>
    <message>
        <source>双击鼠标：下载当前项或者打开文件</source>
        <translation>Double-click: download the current item or open its file</translation>
    </message>
</context>
<context>
    <name>Drives</name>
    <message>
        <source>3.5 英寸软盘</source>
        <translation>3.5-inch Floppy Disk</translation>
    </message>
    <message>
        <source>本地磁盘</source>
        <translation>Local Disk</translation>
    </message>
    <message>
        <source>CD 驱动器</source>
        <translation>CD Drive</translation>
    </message>
</context>
<context>
    <name>FailureReason</name>
    <message>
        <source>证书无效：%1</source>
        <translation>Invalid certificate: %1</translation>
    </message>
    <message>
        <source>连接被拒绝</source>
        <translation>Connection refused</translation>
    </message>
    <message>
        <source>找不到服务器</source>
        <translation>Server not found</translation>
    </message>
    <message>
        <source>连接被服务器断开</source>
        <translation>Connection closed by the server</translation>
    </message>
    <message>
        <source>超时</source>
        <translation>Timed out</translation>
    </message>
    <message>
        <source>传输停滞</source>
        <translation>Transfer stalled</translation>
    </message>
    <message>
        <source>重定向被拒绝</source>
        <translation>Redirect refused</translation>
    </message>
    <message>
        <source>地址无效</source>
        <translation>Invalid address</translation>
    </message>
    <message>
        <source>应答同时带有长度和分块传输</source>
        <translation>The answer declares both a length and chunked transfer</translation>
    </message>
    <message>
        <source>应答头超过 64 KB</source>
        <translation>The answer&apos;s headers exceed 64 KB</translation>
    </message>
    <message>
        <source>应答为空</source>
        <translation>Empty answer</translation>
    </message>
    <message>
        <source>应答不完整</source>
        <translation>Incomplete answer</translation>
    </message>
    <message>
        <source>应答比声明的长度长</source>
        <translation>The answer is longer than its declared length</translation>
    </message>
    <message>
        <source>文件无法写入</source>
        <translation>The file could not be written</translation>
    </message>
    <message>
        <source>无法创建文件夹</source>
        <translation>The folder cannot be created</translation>
    </message>
    <message>
        <source>目标文件只读</source>
        <translation>The target file is read-only</translation>
    </message>
    <message>
        <source>下载取消</source>
        <translation>Download cancelled</translation>
    </message>
</context>
<context>
    <name>FamilyFilter</name>
    <message>
        <source>每个同族只保留一个：删除了 %1 个同族专利</source>
        <translation>Keep one per family: %1 family member(s) removed</translation>
    </message>
</context>
<context>
    <name>FileTypeCommands</name>
    <message numerus="yes">
        <source>纠正文件类型：%n个.</source>
        <translation>
            <numerusform>Corrected the type of %n file.</numerusform>
            <numerusform>Corrected the type of %n files.</numerusform>
        </translation>
    </message>
    <message>
        <source>停止下载以后，才能执行此操作！</source>
        <translation>Stop the downloads before doing this!</translation>
    </message>
    <message>
        <source>文件类型为：%1</source>
        <translation>The file type is: %1</translation>
    </message>
    <message>
        <source>目前还无法判断。</source>
        <translation>The type cannot be determined yet.</translation>
    </message>
</context>
<context>
    <name>FolderTreeModel</name>
    <message>
        <source>桌面</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>我的文档</source>
        <translation>My Documents</translation>
    </message>
    <message>
        <source>我的电脑</source>
        <translation>My Computer</translation>
    </message>
</context>
<context>
    <name>Folders</name>
    <message>
        <source>文件夹名称有误！不能创建文件夹！</source>
        <translation>The folder name is not valid! The folder cannot be created!</translation>
    </message>
</context>
<context>
    <name>Form_Copy_Move</name>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>目的文件夹：</source>
        <translation>Destination folder:</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>如果同名文件已经存在</source>
        <translation>If a file of the same name already exists</translation>
    </message>
    <message>
        <source>当前文件：</source>
        <translation>Current file:</translation>
    </message>
    <message>
        <source>进度;</source>
        <translation>Progress:</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>请选择要浏览的文件夹:</source>
        <translation>Choose a folder to browse:</translation>
    </message>
</context>
<context>
    <name>Form_PDF</name>
    <message>
        <source>合并PDF文件－Vornix软件</source>
        <translation>Merge PDF Files - Vornix Software</translation>
    </message>
    <message>
        <source>合并文件保存为</source>
        <translation>Save Merged File As</translation>
    </message>
    <message>
        <source>请选择目的文件夹：</source>
        <translation>Select the destination folder:</translation>
    </message>
    <message>
        <source>双击打开文件</source>
        <translation>Double-click to open the file</translation>
    </message>
    <message>
        <source>指定文件夹</source>
        <translation>Choose Folder</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>删除文件</source>
        <translation>Delete Files</translation>
    </message>
    <message>
        <source>添加 &gt;</source>
        <translation>Add &gt;</translation>
    </message>
    <message>
        <source>全加 &gt;&gt;</source>
        <translation>Add All &gt;&gt;</translation>
    </message>
    <message>
        <source>待合并的PDF文件清单：(点击表头“文件名”自动排序)</source>
        <translation>PDF files to merge (click the “File Name” header to sort):</translation>
    </message>
    <message>
        <source>双击鼠标 打开文件</source>
        <translation>Double-click to open the file</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move Up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move Down</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>删除选中的文件到回收站</source>
        <translation>Move the selected files to the trash</translation>
    </message>
    <message>
        <source>自调列宽</source>
        <translation>Fit Columns</translation>
    </message>
    <message>
        <source>校验PDF</source>
        <translation>Check PDFs</translation>
    </message>
    <message>
        <source>仅校验小于200KB的PDF文件是否正常</source>
        <translation>Checks only whether PDF files smaller than 200 KB are valid</translation>
    </message>
    <message>
        <source>指定路径 </source>
        <translation>Choose Path</translation>
    </message>
    <message>
        <source>合并前校验</source>
        <translation>Check before merging</translation>
    </message>
    <message>
        <source>开始合并</source>
        <translation>Start Merge</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>准备合并</source>
        <translation>Ready to merge</translation>
    </message>
    <message>
        <source>当前目录:</source>
        <translation>Current folder:</translation>
    </message>
    <message>
        <source>合并文件保存为：</source>
        <translation>Save merged file as:</translation>
    </message>
    <message>
        <source>合并状态：</source>
        <translation>Merge status:</translation>
    </message>
</context>
<context>
    <name>GroupOutcome</name>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>缺页</source>
        <translation>Missing pages</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Invalid</translation>
    </message>
    <message>
        <source>已存在</source>
        <translation>Already exists</translation>
    </message>
    <message>
        <source>出错</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>未完成</source>
        <translation>Unfinished</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>页码重复或为0：%1</source>
        <translation>Duplicate page numbers or page 0: %1</translation>
    </message>
</context>
<context>
    <name>HeaderSort</name>
    <message>
        <source>停止下载后方可排序！</source>
        <translation>Stop the downloads before sorting!</translation>
    </message>
</context>
<context>
    <name>HostPacing</name>
    <message>
        <source>服务器要求暂停：%1，%2秒后继续</source>
        <translation>The server asked for a pause: %1, continuing in %2 seconds</translation>
    </message>
    <message>
        <source>；</source>
        <extracomment>Between two pause notes.</extracomment>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>JoinedPages</name>
    <message>
        <source>合并后的文件不完整：读出 %1 页，应为 %2 页</source>
        <translation>The joined file is incomplete: %1 of %2 pages could be read</translation>
    </message>
</context>
<context>
    <name>KeptDownloadList</name>
    <message>
        <source>上次的下载列表文件已损坏，已改名为 %1，列表从空开始</source>
        <translation>The last download list file was damaged and has been renamed to %1; the list starts empty</translation>
    </message>
    <message>
        <source>上次的下载列表来自较新版本的程序，未载入，已改名为 %1</source>
        <translation>The last download list comes from a newer version of the program; it was not loaded and has been renamed to %1</translation>
    </message>
    <message>
        <source>下载列表无法保存：%1，关闭后不会保留</source>
        <translation>The download list cannot be saved: %1; it will not be kept after closing</translation>
    </message>
    <message>
        <source>上次的下载完成记录已损坏，已改名为 %1，完好的记录已载入</source>
        <translation>The last record of finished downloads was damaged and has been renamed to %1; its intact entries were loaded</translation>
    </message>
    <message>
        <source>上次的下载完成记录来自较新版本的程序，未载入，已改名为 %1</source>
        <translation>The last record of finished downloads comes from a newer version of the program; it was not loaded and has been renamed to %1</translation>
    </message>
    <message>
        <source>上次的下载完成记录不是普通文件，未载入，已改名为 %1</source>
        <translation>The last record of finished downloads is not a regular file; it was not loaded and has been renamed to %1</translation>
    </message>
</context>
<context>
    <name>KeptPatentList</name>
    <message>
        <source>上次的专利列表文件已损坏，已改名为 %1，列表从空开始</source>
        <translation>The last patent list file was damaged and has been renamed to %1; the list starts empty</translation>
    </message>
    <message>
        <source>上次的专利列表来自较新版本的程序，未载入，已改名为 %1</source>
        <translation>The last patent list comes from a newer version of the program and was not loaded; it has been renamed to %1</translation>
    </message>
    <message>
        <source>专利列表无法保存：%1，关闭后不会保留</source>
        <translation>The patent list cannot be saved: %1; it will not be kept after closing</translation>
    </message>
</context>
<context>
    <name>LineReader</name>
    <message>
        <source>第%1行过长(超过%2)</source>
        <translation>line %1 is too long (over %2)</translation>
    </message>
</context>
<context>
    <name>ListCommands</name>
    <message>
        <source>停止下载后方可设置！</source>
        <translation>Stop the downloads before changing this!</translation>
    </message>
    <message>
        <source>随机排序完成！</source>
        <translation>The list has been shuffled!</translation>
    </message>
    <message>
        <source>您确定要清空列表的所有信息吗？</source>
        <translation>Are you sure you want to clear everything in the list?</translation>
    </message>
    <message>
        <source>该文件不存在！</source>
        <translation>This file does not exist!</translation>
    </message>
    <message>
        <source>文件夹不存在！</source>
        <translation>The folder does not exist!</translation>
    </message>
    <message>
        <source>打开失败！</source>
        <translation>Could not open it!</translation>
    </message>
    <message>
        <source>该文件太大，超过了2M，不便于用记事本打开！</source>
        <translation>This file is larger than 2 MB, too large to open in a text editor!</translation>
    </message>
</context>
<context>
    <name>ListExport</name>
    <message>
        <source>导出名称</source>
        <translation>Export Names</translation>
    </message>
</context>
<context>
    <name>ListImport</name>
    <message>
        <source>导入网址列表</source>
        <translation>Import Address List</translation>
    </message>
</context>
<context>
    <name>LoginPanel</name>
    <message>
        <source>必须先设置登录网址！</source>
        <translation>Set the login address first!</translation>
    </message>
    <message>
        <source>帐号登录,必须先设置登录帐号和登录密码！</source>
        <translation>For account login, set the login account and password first!</translation>
    </message>
    <message>
        <source>下载到网页文件(htm/html/asp)文件</source>
        <translation>A web-page file (htm/html/asp) was downloaded</translation>
    </message>
</context>
<context>
    <name>LoginPanelView</name>
    <message>
        <source>网址：</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>自动刷新(每分钟)</source>
        <translation>Refresh automatically (every minute)</translation>
    </message>
    <message>
        <source>关闭(隐藏)</source>
        <translation>Close (Hide)</translation>
    </message>
    <message>
        <source>帐号登录：</source>
        <translation>Account login:</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>IP登录</source>
        <translation>IP login</translation>
    </message>
    <message>
        <source>自动登录条件：</source>
        <translation>Log in automatically when:</translation>
    </message>
    <message>
        <source>测试登录</source>
        <translation>Test Login</translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation>Log in automatically</translation>
    </message>
</context>
<context>
    <name>MergeListModel</name>
    <message numerus="yes">
        <source>%n条</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message>
        <source>双击鼠标 打开文件</source>
        <translation>Double-click to open the file</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>File Name</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>MergeText</name>
    <message>
        <source>合并完成.文件大小：%1 KB</source>
        <translation>Merge complete. File size: %1 KB</translation>
    </message>
    <message>
        <source>准备合并</source>
        <translation>Ready to merge</translation>
    </message>
    <message>
        <source>正在合并......</source>
        <translation>Merging…</translation>
    </message>
    <message>
        <source>正在合并PDF文件,请稍候...</source>
        <translation>Merging PDF files, please wait…</translation>
    </message>
    <message>
        <source>合并出错!请检查源PDF文件是否有错，或者文件路径有错！建议重新下载最小文件!</source>
        <translation>Merge failed! Check whether the source PDF files or the file path are faulty. Downloading the smallest file again is recommended.</translation>
    </message>
    <message>
        <source>合并可能出错!请检查源PDF文件是否有错，建议看看是否可以正常打开合并文件，如果不行，请重新下载最小文件!</source>
        <translation>The merge may have failed! Check whether the source PDF files are faulty and whether the merged file opens normally. If it does not, download the smallest file again.</translation>
    </message>
    <message>
        <source>合并出错!</source>
        <translation>Merge failed!</translation>
    </message>
    <message>
        <source>合并出错！</source>
        <translation>Merge failed!</translation>
    </message>
    <message>
        <source>清单中文件不存在！请清空后重新加入！</source>
        <translation>A file in the list does not exist! Clear the list and add the files again.</translation>
    </message>
    <message>
        <source>文件路径错误！</source>
        <translation>Invalid file path!</translation>
    </message>
    <message>
        <source>文件名错误！</source>
        <translation>Invalid file name!</translation>
    </message>
    <message>
        <source>文件类型错误！</source>
        <translation>Invalid file type!</translation>
    </message>
    <message>
        <source>文件夹设置错误！</source>
        <translation>Invalid folder!</translation>
    </message>
    <message>
        <source>PDF校验完成。红色显示的为不合格的PDF文件！,建议重新下载该文件,否则不能合并.</source>
        <translation>PDF check complete. The PDF files shown in red are invalid! Download them again; otherwise they cannot be merged.</translation>
    </message>
    <message>
        <source>合并完成！<byte value="xd"/>
要删除合并前所有文件吗？</source>
        <translation>Merge complete!<byte value="xd"/>
Delete all the files that were merged?</translation>
    </message>
</context>
<context>
    <name>OcrLanguages</name>
    <message>
        <source>未安装OCR语言数据%1（请安装Debian软件包%2）</source>
        <translation>OCR language data %1 is not installed (install the Debian package %2)</translation>
    </message>
</context>
<context>
    <name>OpsAccount</name>
    <message>
        <source>OPS帐号已保存。</source>
        <translation>OPS account saved.</translation>
    </message>
    <message>
        <source>系统密钥环不可用，无法在其中保存OPS帐号的密码。

要把密码保存在只有当前用户可以读取的文件中吗？
%1

选“是”：保存到该文件，以后启动时自动读取。
选“否”：密码只在本次运行中有效，下次启动需要重新输入。</source>
        <translation>The system keyring is not available, so the OPS account&apos;s secret cannot be saved in it.

Save the secret in a file that only the current user can read?
%1

“Yes”: save it in that file; it is read automatically at every start.
“No”: the secret is valid for this session only and must be entered again at the next start.</translation>
    </message>
    <message>
        <source>OPS帐号已保存。系统密钥环不可用，密码保存在只有当前用户可以读取的文件中：%1</source>
        <translation>OPS account saved. The system keyring is not available; the secret is saved in a file that only the current user can read: %1</translation>
    </message>
    <message>
        <source>系统密钥环不可用：密码只在本次运行中有效，下次启动需要重新输入。</source>
        <translation>The system keyring is not available: the secret is valid for this session only and must be entered again at the next start.</translation>
    </message>
    <message>
        <source>连接成功，OPS帐号可以使用。</source>
        <translation>Connection successful. The OPS account can be used.</translation>
    </message>
</context>
<context>
    <name>OpsAccountDialog</name>
    <message>
        <source>测试连接</source>
        <translation>Test Connection</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>OPS帐号设置 - %1</source>
        <translation>OPS Account Settings - %1</translation>
    </message>
    <message>
        <source>在欧洲专利局开发者门户注册后可免费获得密钥(Key)和密码(Secret)。服务地址：%1</source>
        <translation>Register at the European Patent Office developer portal to get a key and a secret free of charge. Service address: %1</translation>
    </message>
    <message>
        <source>密钥(Key):</source>
        <translation>Key:</translation>
    </message>
    <message>
        <source>密码(Secret):</source>
        <translation>Secret:</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>正在连接OPS服务，请稍候...</source>
        <translation>Connecting to the OPS service, please wait…</translation>
    </message>
</context>
<context>
    <name>OpsClient</name>
    <message>
        <source>OPS帐号验证失败，请检查消费者密钥(Key)和密码(Secret)！</source>
        <translation>OPS account authentication failed. Please check the consumer key and secret.</translation>
    </message>
    <message>
        <source>没有设置OPS帐号，请先在“OPS帐号设置...”中填写密钥和密码！</source>
        <translation>No OPS account is set up. Please enter the key and secret in “OPS Account Settings…” first.</translation>
    </message>
    <message>
        <source>没有找到OPS帐号的密码(Secret)，请在“OPS帐号设置...”中重新填写密码！</source>
        <translation>The OPS account&apos;s secret was not found. Please enter the secret again in “OPS Account Settings…”.</translation>
    </message>
    <message>
        <source>无法连接OPS服务：%1</source>
        <translation>Cannot connect to the OPS service: %1</translation>
    </message>
    <message>
        <source>OPS服务的应答过大(超过%1)，已放弃</source>
        <translation>The OPS service&apos;s response was too large (more than %1) and was discarded</translation>
    </message>
    <message>
        <source>令牌请求被重定向到%1</source>
        <translation>The token request was redirected to %1</translation>
    </message>
    <message>
        <source>未知地址</source>
        <translation>an unknown address</translation>
    </message>
    <message>
        <source>OPS服务%1秒内没有应答</source>
        <translation>Open Patent Services did not answer within %1 s</translation>
    </message>
</context>
<context>
    <name>OpsPacing</name>
    <message>
        <source>OPS每小时配额已用完：%1秒后继续</source>
        <translation>OPS hourly quota used up: continuing in %1 seconds</translation>
    </message>
    <message>
        <source>OPS每周配额已用完，OPS页面不再下载</source>
        <translation>OPS weekly quota used up: OPS pages are no longer downloaded</translation>
    </message>
    <message>
        <source>OPS服务繁忙：%1秒后继续</source>
        <translation>OPS service busy: continuing in %1 seconds</translation>
    </message>
</context>
<context>
    <name>OpsQuota</name>
    <message>
        <source>本周已用 %1 / %2</source>
        <translation>this week %1 of %2 used</translation>
    </message>
    <message>
        <source>付费配额本周已用 %1</source>
        <translation>paying quota this week %1 used</translation>
    </message>
    <message>
        <source>本小时已用 %1</source>
        <translation>this hour %1 used</translation>
    </message>
    <message>
        <source>OPS配额：%1</source>
        <translation>OPS quota: %1</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>OpsSearchDialog</name>
    <message>
        <source>检索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>OPS检索 - %1</source>
        <translation>OPS Search - %1</translation>
    </message>
    <message>
        <source>CQL检索式，例如 ti=widget and pa=&quot;ACME&quot;</source>
        <translation>CQL query, e.g. ti=widget and pa=&quot;ACME&quot;</translation>
    </message>
    <message>
        <source>示例：ti=widget（标题）  pa=&quot;ACME&quot;（申请人）  pn=EP1000000（公开号）  pd within &quot;2020 2021&quot;（公开日期）</source>
        <translation>Examples: ti=widget (title)  pa=&quot;ACME&quot; (applicant)  pn=EP1000000 (publication number)  pd within &quot;2020 2021&quot; (publication date)</translation>
    </message>
    <message>
        <source>检索式:</source>
        <translation>Query:</translation>
    </message>
    <message>
        <source>最多结果数:</source>
        <translation>Maximum results:</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>检索完毕：共收到%1条，加入列表%2条。</source>
        <translation>Search finished: %1 received, %2 added to the list.</translation>
    </message>
    <message>
        <source>正在检索，请稍候...</source>
        <translation>Searching, please wait…</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>共 %1 条结果</source>
        <translation>%1 results in all</translation>
    </message>
    <message>
        <source>第%1段（%2），已收到%3/%4条</source>
        <translation>Slice %1 (%2): %3 of %4 received</translation>
    </message>
</context>
<context>
    <name>OpsSearchRun</name>
    <message>
        <source>OPS服务出错(HTTP %1)</source>
        <translation>OPS service error (HTTP %1)</translation>
    </message>
    <message>
        <source>OPS服务的应答无法识别</source>
        <translation>The OPS service&apos;s response could not be understood</translation>
    </message>
    <message>
        <source>%1当天公开%2条，超出OPS单次检索最多%3条的限制，其中%4条未能取得</source>
        <translation>%2 publications on %1, more than the %3 OPS returns for one search: %4 of them could not be collected</translation>
    </message>
    <message>
        <source>检索式加上公开日期条件后超出OPS的检索词数上限，无法分段检索：共%1条结果，只取得前%2条，%3条未能取得</source>
        <translation>With the publication-date term the query exceeds the OPS term limit and cannot be split: of %1 results only the first %2 were collected, %3 were not</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>代理服务器网址或者端口格式不对！</source>
        <translation>The proxy server address or port is not valid!</translation>
    </message>
    <message>
        <source>下载文件大小必须是一个数字（单位：MB）！</source>
        <translation>The download file size must be a number (in MB)!</translation>
    </message>
</context>
<context>
    <name>PageJoinProcess</name>
    <message>
        <source>%1；%2</source>
        <extracomment>A group&apos;s detail, then a note about it.</extracomment>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>识别文字 %1/%2 页</source>
        <translation>Recognizing text, page %1 of %2</translation>
    </message>
    <message>
        <source>未生成文字层：%1</source>
        <translation>No text layer created: %1</translation>
    </message>
    <message>
        <source>找不到合并程序</source>
        <translation>Merge program not found</translation>
    </message>
    <message>
        <source>文件夹不可写</source>
        <translation>Folder is not writable</translation>
    </message>
    <message>
        <source>合并程序没有写出文件</source>
        <translation>The merge program wrote no file</translation>
    </message>
    <message>
        <source>专利记录 %1 未使用：%2</source>
        <translation>Patent record %1 not used: %2</translation>
    </message>
    <message>
        <source>未能移到回收站：%1（共 %2 个文件）</source>
        <translation>Not moved to the trash: %1 (%2 files in all)</translation>
    </message>
</context>
<context>
    <name>PageJoinSummary</name>
    <message numerus="yes">
        <source>完成%n</source>
        <translation>
            <numerusform>%n done</numerusform>
            <numerusform>%n done</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>缺页%n</source>
        <translation>
            <numerusform>%n with missing pages</numerusform>
            <numerusform>%n with missing pages</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>不合格%n</source>
        <translation>
            <numerusform>%n invalid</numerusform>
            <numerusform>%n invalid</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>已存在%n</source>
        <translation>
            <numerusform>%n already existed</numerusform>
            <numerusform>%n already existed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>出错%n</source>
        <translation>
            <numerusform>%n failed</numerusform>
            <numerusform>%n failed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>未完成%n</source>
        <translation>
            <numerusform>%n unfinished</numerusform>
            <numerusform>%n unfinished</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>已停止%n</source>
        <translation>
            <numerusform>%n stopped</numerusform>
            <numerusform>%n stopped</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>共%n组</source>
        <translation>
            <numerusform>%n group</numerusform>
            <numerusform>%n groups</numerusform>
        </translation>
    </message>
    <message>
        <source>，</source>
        <extracomment>The separator between the outcome counts of the summary.</extracomment>
        <translation>, </translation>
    </message>
    <message numerus="yes">
        <source>共%n组：%1</source>
        <translation>
            <numerusform>%n group: %1</numerusform>
            <numerusform>%n groups: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PageJoinText</name>
    <message>
        <source>按专利合并页面</source>
        <translation>Join Pages by Patent</translation>
    </message>
    <message>
        <source>按专利合并页面...</source>
        <translation>Join Pages by Patent…</translation>
    </message>
    <message>
        <source>下载完成后自动按专利合并</source>
        <translation>Join Pages by Patent After Download</translation>
    </message>
    <message>
        <source>无法读取文件夹：</source>
        <translation>Cannot read the folder: </translation>
    </message>
</context>
<context>
    <name>PageJoinWindow</name>
    <message>
        <source>选择文件夹...</source>
        <translation>Choose Folder…</translation>
    </message>
    <message>
        <source>覆盖已存在的合并文件</source>
        <translation>Overwrite existing joined files</translation>
    </message>
    <message>
        <source>合并后将页面文件移到回收站</source>
        <translation>Move page files to the trash after joining</translation>
    </message>
    <message>
        <source>生成可搜索的文字层（OCR）</source>
        <translation>Add a searchable text layer (OCR)</translation>
    </message>
    <message>
        <source>开始合并</source>
        <translation>Start Joining</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>合并文件</source>
        <translation>Joined File</translation>
    </message>
    <message>
        <source>页数</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>页面文件</source>
        <translation>Page Files</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>文件夹：</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>请选择页面文件所在的文件夹：</source>
        <translation>Select the folder that holds the page files:</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>Skipped</translation>
    </message>
    <message numerus="yes">
        <source>共%n组</source>
        <translation>
            <numerusform>%n group</numerusform>
            <numerusform>%n groups</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PatentAnalyser</name>
    <message>
        <source>正在分析欧洲专利：%1：%2，请稍候 ...</source>
        <translation>Analyzing European patent %1: %2, please wait…</translation>
    </message>
    <message>
        <source>正在分析欧洲专利,请稍候...</source>
        <translation>Analyzing European patents, please wait…</translation>
    </message>
    <message>
        <source>%1 声称有 %2 页，超过一个文档最多 %3 页的上限，未加入下载列表</source>
        <translation>%1 claims %2 pages, more than the %3 a document may have; it was not added to the download list</translation>
    </message>
    <message>
        <source>下载列表已达 %1 行的上限，其余专利的页面未加入</source>
        <translation>The download list has reached its limit of %1 rows; the pages of the remaining patents were not added</translation>
    </message>
</context>
<context>
    <name>PatentList</name>
    <message>
        <source>专利名称</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>专利号和公开日期</source>
        <translation>Publication Number and Date</translation>
    </message>
    <message>
        <source>分析状态</source>
        <translation>Analysis Status</translation>
    </message>
    <message>
        <source>Inventor</source>
        <translation>Inventor</translation>
    </message>
    <message>
        <source>Applicant</source>
        <translation>Applicant</translation>
    </message>
    <message>
        <source>CPC</source>
        <translation>CPC</translation>
    </message>
    <message>
        <source>IPC</source>
        <translation>IPC</translation>
    </message>
    <message>
        <source>Priority Date</source>
        <translation>Priority Date</translation>
    </message>
    <message>
        <source>同族号</source>
        <translation>Family ID</translation>
    </message>
</context>
<context>
    <name>PatentListCommands</name>
    <message>
        <source>保存文件完毕：%1KB</source>
        <translation>File saved: %1 KB</translation>
    </message>
    <message>
        <source>导出数据</source>
        <translation>Export Data</translation>
    </message>
    <message>
        <source>请输入字符：</source>
        <translation>Enter the text to look for:</translation>
    </message>
    <message>
        <source>您确定要清空辛辛苦苦搜索的列表数据吗？</source>
        <translation>Are you sure you want to clear the whole list you worked so hard to collect?</translation>
    </message>
</context>
<context>
    <name>PatentRecordFile</name>
    <message>
        <source>不是JSON文件</source>
        <translation>Not a JSON file</translation>
    </message>
    <message>
        <source>不是本程序的专利记录</source>
        <translation>Not a patent record of this program</translation>
    </message>
</context>
<context>
    <name>PatentStatus</name>
    <message>
        <source>成功</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>无PDF</source>
        <translation>No PDF</translation>
    </message>
    <message>
        <source>分析失败</source>
        <translation>Analysis failed</translation>
    </message>
    <message>
        <source>成功（专利记录未保存）</source>
        <translation>Success (patent record not saved)</translation>
    </message>
    <message>
        <source>成功（全文未获取）</source>
        <translation>Success (full text not retrieved)</translation>
    </message>
</context>
<context>
    <name>PdfCheck</name>
    <message>
        <source>正在校验所有PDF文件,请稍候...</source>
        <translation>Checking all PDF files, please wait…</translation>
    </message>
    <message>
        <source>PDF校验完成。所有PDF文件合格！</source>
        <translation>PDF check complete. All PDF files are valid!</translation>
    </message>
    <message>
        <source>PDF校验完成。红色显示的为不合格的PDF文件！,建议重新下载该文件.</source>
        <translation>PDF check complete. The PDF files shown in red are invalid! Downloading them again is recommended.</translation>
    </message>
</context>
<context>
    <name>PdfFiles</name>
    <message numerus="yes">
        <source>（已跳过%n个不是普通文件的PDF名称）</source>
        <translation>
            <numerusform> (skipped %n PDF name that is not a regular file)</numerusform>
            <numerusform> (skipped %n PDF names that are not regular files)</numerusform>
        </translation>
    </message>
    <message>
        <source>目录:%1 无法访问！</source>
        <translation>Folder %1 cannot be reached!</translation>
    </message>
    <message>
        <source>目录:%1 拒绝访问！</source>
        <translation>Access to folder %1 denied!</translation>
    </message>
    <message>
        <source>该文件不存在</source>
        <translation>The file does not exist</translation>
    </message>
</context>
<context>
    <name>PlaceholderWindow</name>
    <message>
        <source>此窗口尚在建设中（临时窗口）。</source>
        <translation>This window is still under construction (temporary window).</translation>
    </message>
</context>
<context>
    <name>RecycleBin</name>
    <message>
        <source>删除文件完毕!</source>
        <translation>Files deleted!</translation>
    </message>
    <message>
        <source>以下 %1 个文件未能删除，仍在原处：</source>
        <translation>These %1 files could not be deleted and are still where they were:</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>不是普通文件</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>文件过大(超过%1)</source>
        <translation>File too large (over %1)</translation>
    </message>
</context>
<context>
    <name>Requeue</name>
    <message>
        <source>请输入数字：</source>
        <translation>Enter a number:</translation>
    </message>
</context>
<context>
    <name>RowText</name>
    <message>
        <source>超时</source>
        <translation>Timed out</translation>
    </message>
    <message>
        <source>无法下载</source>
        <translation>Cannot download</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>等待重新下载</source>
        <translation>Waiting to retry</translation>
    </message>
    <message>
        <source>下载失败</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>下载取消</source>
        <translation>Download cancelled</translation>
    </message>
    <message>
        <source>大文件，跳过</source>
        <translation>Too large, skipped</translation>
    </message>
    <message>
        <source>已存在，跳过</source>
        <translation>Exists, skipped</translation>
    </message>
    <message>
        <source>无法替换</source>
        <translation>Cannot replace</translation>
    </message>
    <message>
        <source>不存在</source>
        <translation>Missing</translation>
    </message>
    <message>
        <source>OPS配额已用完</source>
        <translation>OPS quota used up</translation>
    </message>
</context>
<context>
    <name>SaveFolder</name>
    <message>
        <source>文件夹设置错误！</source>
        <translation>The folder setting is not valid!</translation>
    </message>
</context>
<context>
    <name>SecretFile</name>
    <message>
        <source>密码文件%1不存在</source>
        <translation>Secret file %1 does not exist</translation>
    </message>
    <message>
        <source>密码文件%1是符号链接，已拒绝读取</source>
        <translation>Secret file %1 is a symbolic link; refused to read it</translation>
    </message>
    <message>
        <source>密码文件%1不是普通文件，已拒绝读取</source>
        <translation>Secret file %1 is not a regular file; refused to read it</translation>
    </message>
    <message>
        <source>密码文件%1不属于当前用户，已拒绝读取</source>
        <translation>Secret file %1 does not belong to the current user; refused to read it</translation>
    </message>
    <message>
        <source>密码文件%1的权限是%2，不是0600(只有本用户可以读写)，已拒绝读取</source>
        <translation>Secret file %1 has permissions %2, not 0600 (read and write for this user only); refused to read it</translation>
    </message>
    <message>
        <source>密码文件%1是空的</source>
        <translation>Secret file %1 is empty</translation>
    </message>
    <message>
        <source>密码文件%1过大(超过%2)，已拒绝读取</source>
        <translation>Secret file %1 is too large (more than %2); refused to read it</translation>
    </message>
    <message>
        <source>密码文件%1不是UTF-8文本，已拒绝读取</source>
        <translation>Secret file %1 is not UTF-8 text; refused to read it</translation>
    </message>
    <message>
        <source>无法读取密码文件%1：%2</source>
        <translation>Cannot read secret file %1: %2</translation>
    </message>
    <message>
        <source>无法写入密码文件%1：%2</source>
        <translation>Cannot write secret file %1: %2</translation>
    </message>
    <message>
        <source>无法创建所在文件夹</source>
        <translation>its folder could not be created</translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>文件不存在！</source>
        <translation>The file does not exist!</translation>
    </message>
</context>
<context>
    <name>UrlReplace</name>
    <message>
        <source>网址批量替换</source>
        <translation>Replace in Addresses</translation>
    </message>
    <message>
        <source>请输入字符串！</source>
        <translation>Enter the text to find!</translation>
    </message>
    <message>
        <source>全部网址替换完成！</source>
        <translation>All addresses have been replaced!</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>所有网址中的字符串：</source>
        <translation>Text in every address:</translation>
    </message>
    <message>
        <source>将被全部替换为字符串：</source>
        <translation>Replace all with:</translation>
    </message>
    <message>
        <source>有 %1 行未替换：新网址已被其他行使用或为空，这些行保留原网址。</source>
        <translation>%1 rows were not replaced: the new address already belongs to another row or is empty; these rows keep their old address.</translation>
    </message>
</context>
<context>
    <name>VersionNotice</name>
    <message>
        <source>有最新版本：V%1可以下载升级.</source>
        <translation>A newer version, V%1, is available for download.</translation>
    </message>
</context>
<context>
    <name>fAbout</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>关于 %1</source>
        <translation>About %1</translation>
    </message>
</context>
<context>
    <name>fCover</name>
    <message>
        <source>版本：</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>正在加载组件，请稍候...</source>
        <translation>Loading components, please wait…</translation>
    </message>
    <message>
        <source>检索和下载</source>
        <translation>Search and Download</translation>
    </message>
    <message>
        <source>PDF文件合并</source>
        <translation>Merge PDF Files</translation>
    </message>
    <message>
        <source>退出软件</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>版本:%1.%2.%3</source>
        <translation>Version: %1.%2.%3</translation>
    </message>
</context>
<context>
    <name>fFileDownload</name>
    <message>
        <source>Vornix软件</source>
        <translation>Vornix Software</translation>
    </message>
    <message>
        <source>列表操作(&amp;D)</source>
        <translation>&amp;Download List</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>自动定位到下载项</source>
        <translation>Scroll to Current Download</translation>
    </message>
    <message>
        <source>启动时恢复上次的下载列表</source>
        <translation>Restore Last Download List at Startup</translation>
    </message>
    <message>
        <source>检查文件是否存在</source>
        <translation>Check Whether Files Exist</translation>
    </message>
    <message>
        <source>检查并纠正磁盘文件类型</source>
        <translation>Check and Correct File Types on Disk</translation>
    </message>
    <message>
        <source>打开文件判断类型</source>
        <translation>Open a File to Identify Its Type</translation>
    </message>
    <message>
        <source>PDF文件合并</source>
        <translation>Merge PDF Files</translation>
    </message>
    <message>
        <source>清空IE浏览器缓存</source>
        <translation>Clear IE Browser Cache</translation>
    </message>
    <message>
        <source>窗口(&amp;W)</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>资料检索分析窗口</source>
        <translation>Search and Analysis Window</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>开始下载</source>
        <translation>Start Download</translation>
    </message>
    <message>
        <source>停止下载</source>
        <translation>Stop Download</translation>
    </message>
    <message>
        <source>重新下载</source>
        <translation>Download Again</translation>
    </message>
    <message>
        <source>选中项</source>
        <translation>Selected Items</translation>
    </message>
    <message>
        <source>出错项</source>
        <translation>Failed Items</translation>
    </message>
    <message>
        <source>网页类型文件(HTM/HTML/xml)项</source>
        <translation>Web-Page Files (HTM/HTML/xml)</translation>
    </message>
    <message>
        <source>重新下载出错项和网页类型文件项</source>
        <translation>Failed Items and Web-Page Files</translation>
    </message>
    <message>
        <source>文件大小小于指定数字的项</source>
        <translation>Items Smaller Than a Given Size</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>全部出错项</source>
        <translation>All Failed Items</translation>
    </message>
    <message>
        <source>完成项</source>
        <translation>Finished Items</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>删除文件</source>
        <translation>Delete Files</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>全不选</source>
        <translation>Select None</translation>
    </message>
    <message>
        <source>随机排序列表(打乱)</source>
        <translation>Shuffle List</translation>
    </message>
    <message>
        <source>自动调整列宽</source>
        <translation>Fit Column Widths</translation>
    </message>
    <message>
        <source>取消下载选中项</source>
        <translation>Cancel Selected Downloads</translation>
    </message>
    <message>
        <source>打开下载文件</source>
        <translation>Open Downloaded File</translation>
    </message>
    <message>
        <source>打开所在文件夹</source>
        <translation>Open Containing Folder</translation>
    </message>
    <message>
        <source>用记事本打开文件</source>
        <translation>Open in Text Editor</translation>
    </message>
    <message>
        <source>复制名称</source>
        <translation>Copy Name</translation>
    </message>
    <message>
        <source>导出名称</source>
        <translation>Export Names</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>未完成项</source>
        <translation>Unfinished Items</translation>
    </message>
    <message>
        <source>批量替换网址</source>
        <translation>Replace in Addresses</translation>
    </message>
    <message>
        <source>导入网址列表...</source>
        <translation>Import Address List…</translation>
    </message>
    <message>
        <source>关闭本下载窗口</source>
        <translation>Close Download Window</translation>
    </message>
    <message>
        <source>文件下载</source>
        <translation>File Download</translation>
    </message>
    <message>
        <source>正在下载文件或者下载没有完成，要强制关闭窗口吗？</source>
        <translation>Files are downloading or the downloads are not finished. Close the window anyway?</translation>
    </message>
</context>
<context>
    <name>fIEcache</name>
    <message>
        <source>查看我的缓存</source>
        <translation>View My Cache</translation>
    </message>
    <message>
        <source>查看所有用户缓存</source>
        <translation>View All Users&apos; Caches</translation>
    </message>
    <message>
        <source>删除所选文件</source>
        <translation>Delete Selected Files</translation>
    </message>
    <message>
        <source>全部删除</source>
        <translation>Delete All</translation>
    </message>
    <message>
        <source>复制选中...</source>
        <translation>Copy Selected…</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>IE浏览器Cookie 缓存和历史列表-%1</source>
        <translation>IE Browser Cookies, Cache and History - %1</translation>
    </message>
    <message numerus="yes">
        <source>复制文件：%n 个文件...</source>
        <translation>
            <numerusform>Copy Files: %n File…</numerusform>
            <numerusform>Copy Files: %n Files…</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>fOption</name>
    <message>
        <source>下载方式一 (支持HTTP，单线程，代理服务器下载)</source>
        <translation>Download method 1 (HTTP, single thread, proxy server)</translation>
    </message>
    <message>
        <source>下载方式二 (支持HTTP，多线程下载)</source>
        <translation>Download method 2 (HTTP, multithreaded)</translation>
    </message>
    <message>
        <source>下载使用代理服务器</source>
        <translation>Use a proxy server for downloads</translation>
    </message>
    <message>
        <source>提取网页信息时，提示下载保存路径</source>
        <translation>Ask for the download folder when extracting page information</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>下载方式：</source>
        <translation>Download method:</translation>
    </message>
    <message>
        <source>地址：</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>(如：proxy.example.com 或者 192.168.0.1)</source>
        <translation>(e.g. proxy.example.com or 192.168.0.1)</translation>
    </message>
    <message>
        <source>端口：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>(如：3128 或者 80 等等)</source>
        <translation>(e.g. 3128 or 80)</translation>
    </message>
    <message>
        <source>下载文件大小不超过：</source>
        <translation>Maximum download file size:</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>(0：跳过所有非空文件)</source>
        <translation>(0: skips every file that is not empty)</translation>
    </message>
</context>
<context>
    <name>fPatentWebEuropean</name>
    <message>
        <source>停止加入全部</source>
        <translation>Stop Adding All</translation>
    </message>
    <message>
        <source>欧洲专利检索分析－%1</source>
        <translation>European Patent Search and Analysis - %1</translation>
    </message>
    <message>
        <source>浏览(&amp;B)</source>
        <translation>&amp;Browse</translation>
    </message>
    <message>
        <source>打开欧洲专利局网</source>
        <translation>Open European Patent Office Website</translation>
    </message>
    <message>
        <source>打开指定网址</source>
        <translation>Open Address</translation>
    </message>
    <message>
        <source>后退</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>前进</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>关闭本窗口</source>
        <translation>Close This Window</translation>
    </message>
    <message>
        <source>清除(&amp;C)</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>清除选中项</source>
        <translation>Clear Selected Items</translation>
    </message>
    <message>
        <source>清除分析成功项</source>
        <translation>Clear Successfully Analyzed Items</translation>
    </message>
    <message>
        <source>清除专利名称含指定字符项</source>
        <translation>Clear Items Whose Title Contains Text</translation>
    </message>
    <message>
        <source>清除专利名称不含指定字符项</source>
        <translation>Clear Items Whose Title Does Not Contain Text</translation>
    </message>
    <message>
        <source>清空全部</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>打开文件下载窗口</source>
        <translation>Open Download Window</translation>
    </message>
    <message>
        <source>PDF文件合并</source>
        <translation>Merge PDF Files</translation>
    </message>
    <message>
        <source>查看IE浏览器缓存</source>
        <translation>View IE Browser Cache</translation>
    </message>
    <message>
        <source>清空IE浏览器缓存</source>
        <translation>Clear IE Browser Cache</translation>
    </message>
    <message>
        <source>OPS检索(&amp;O)...</source>
        <translation>&amp;OPS Search…</translation>
    </message>
    <message>
        <source>OPS帐号设置...</source>
        <translation>OPS Account Settings…</translation>
    </message>
    <message>
        <source>每个同族只保留一个</source>
        <translation>Keep One per Family</translation>
    </message>
    <message>
        <source>同时获取全文（权利要求书和说明书）</source>
        <translation>Also Fetch Full Text (Claims and Description)</translation>
    </message>
    <message>
        <source>启动时恢复上次的专利列表</source>
        <translation>Restore Last Patent List at Startup</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>加入</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>请输入网址：</source>
        <translation>Enter the address:</translation>
    </message>
    <message>
        <source>加入本页到列表</source>
        <translation>Add Page to List</translation>
    </message>
    <message>
        <source>导出数据...</source>
        <translation>Export Data…</translation>
    </message>
    <message>
        <source>分析下载</source>
        <translation>Analyze &amp;&amp; Download</translation>
    </message>
    <message>
        <source>待下载列表：</source>
        <translation>Download list:</translation>
    </message>
    <message>
        <source>分析超时设置：</source>
        <translation>Analysis timeout:</translation>
    </message>
    <message>
        <source>秒 （如果网速太慢，请把数字调大一点）</source>
        <translation>seconds (raise this if the network is slow)</translation>
    </message>
    <message>
        <source>限速延时：</source>
        <translation>Rate limit delay:</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>【下载方式请选方式二】</source>
        <translation>[Choose download method 2]</translation>
    </message>
    <message>
        <source>双击鼠标：浏览选中专利</source>
        <translation>Double-click: browse the selected patent</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>加入全部到列表</source>
        <translation>Add All to List</translation>
    </message>
</context>
<context>
    <name>fSeleFileSavePath</name>
    <message>
        <source>原文件名</source>
        <translation>Original file name</translation>
    </message>
    <message>
        <source>文章标题名称</source>
        <translation>Article title</translation>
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
        <source>选择下载保存路径－Vornix软件</source>
        <translation>Choose Download Folder - Vornix Software</translation>
    </message>
    <message>
        <source>保存到文件夹：</source>
        <translation>Save to folder:</translation>
    </message>
    <message>
        <source>保存文件名为：</source>
        <translation>Save files under:</translation>
    </message>
    <message>
        <source>请选择要浏览的文件夹:</source>
        <translation>Choose a folder to browse:</translation>
    </message>
</context>
<context>
    <name>usrDir</name>
    <message>
        <source>正在读取文件夹...</source>
        <translation>Reading folders…</translation>
    </message>
</context>
</TS>
