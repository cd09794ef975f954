<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Cli</name>
    <message>
        <source>--ask-password needs a terminal</source>
        <translation>--ask-password 需要终端</translation>
    </message>
    <message>
        <source>: no SourceFile column</source>
        <translation>：没有 SourceFile 列</translation>
    </message>
    <message>
        <source>quillset-cli: columns ignored: </source>
        <translation>quillset-cli：已忽略的列：</translation>
    </message>
    <message>
        <source>%1: row %2 has no SourceFile</source>
        <translation>%1：第 %2 行没有 SourceFile</translation>
    </message>
    <message>
        <source>%1 changed, %2 not changed
</source>
        <translation>已更改 %1 个，未更改 %2 个
</translation>
    </message>
    <message>
        <source>%1 changed, %2 with nothing to change, %3 not changed
</source>
        <translation>已更改 %1 个，%2 个无需更改，未更改 %3 个
</translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <source>Usage: quillset-cli COMMAND [OPTIONS] ...
Changes the document-information fields of many PDF files, as Quillset&apos;s window does.

Commands:
  show FILE...                     print each file&apos;s fields as stored
  change [FIELDS] FILE|FOLDER|-... change the fields of files, folders, listed paths
  export FILE|FOLDER|-...          print the fields as CSV (ExifTool&apos;s column names)
  import SHEET.csv                 change each row&apos;s SourceFile as the sheet says

quillset-cli COMMAND --help describes a command; --version prints the version.
</source>
        <translation>用法：quillset-cli COMMAND [OPTIONS] ...
像 Quillset 窗口一样更改多个 PDF 文件的文档信息字段。

命令：
  show FILE...                     按存储原样打印每个文件的字段
  change [FIELDS] FILE|FOLDER|-... 更改文件、文件夹、所列路径的字段
  export FILE|FOLDER|-...          以 CSV 打印字段（使用 ExifTool 的列名）
  import SHEET.csv                 按表格所写更改每行的 SourceFile

quillset-cli COMMAND --help 说明某个命令；--version 打印版本。
</translation>
    </message>
    <message>
        <source>Prints each file&apos;s eight fields as stored in the PDF (dates as PDF dates),
the XMP values where they differ from them, and what else the file
carries, as the window&apos;s preview lists it.</source>
        <translation>按 PDF 中存储的原样打印每个文件的八个字段（日期为 PDF 日期），
与之不同的 XMP 值，以及文件中的其他内容，
与窗口预览所列的一致。</translation>
    </message>
    <message>
        <source>Changes the fields of the files given; folders are walked with their
sub-folders; - reads paths from standard input, NUL- or newline-separated.
An option given an empty text writes an empty value.</source>
        <translation>更改所给文件的字段；文件夹连同其子文件夹一起遍历；
- 从标准输入读取路径，以 NUL 或换行分隔。
选项给出空文本时写入空值。</translation>
    </message>
    <message>
        <source>Prints one CSV row per file: SourceFile,Title,Subject,Author,Keywords,
Creator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).</source>
        <translation>每个文件打印一行 CSV：SourceFile,Title,Subject,Author,Keywords,
Creator,Producer,CreateDate,ModifyDate（RFC 4180，UTF-8）。</translation>
    </message>
    <message>
        <source>--%1 wants a whole number of at least 1, not &quot;%2&quot;</source>
        <translation>--%1 需要不小于 1 的整数，而不是“%2”</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;; quillset-cli --help lists them</source>
        <translation>未知命令“%1”；quillset-cli --help 会列出所有命令</translation>
    </message>
    <message>
        <source>Describes this command.</source>
        <translation>说明此命令。</translation>
    </message>
    <message>
        <source>One JSON object per file.</source>
        <translation>每个文件一个 JSON 对象。</translation>
    </message>
    <message>
        <source>A JSON report instead of the summary.</source>
        <translation>以 JSON 报告代替摘要。</translation>
    </message>
    <message>
        <source>The password for encrypted files: the file&apos;s first line.</source>
        <translation>加密文件的密码：该文件的第一行。</translation>
    </message>
    <message>
        <source>Asks for the password on the terminal, without echo.</source>
        <translation>在终端中询问密码，不回显。</translation>
    </message>
    <message>
        <source>The extension of the files taken from folders (default pdf; * for every file).</source>
        <translation>从文件夹中选取的文件的扩展名（默认为 pdf；* 表示所有文件）。</translation>
    </message>
    <message>
        <source>Prints each field&apos;s old and new value; changes nothing.</source>
        <translation>显示每个字段的旧值和新值；不做任何更改。</translation>
    </message>
    <message>
        <source>The title becomes the file&apos;s name without its extension.</source>
        <translation>标题设为不含扩展名的文件名。</translation>
    </message>
    <message>
        <source>Also removes, for good, every XMP packet, application data, document-information keys other than the eight and comment authors.</source>
        <translation>同时永久删除所有 XMP 数据包、应用程序数据、八个字段之外的文档信息键以及注释作者。</translation>
    </message>
    <message>
        <source>Sets the %1%2.</source>
        <translation>设置“%1”字段%2。</translation>
    </message>
    <message>
        <source> (a PDF date, ISO 8601, ExifTool&apos;s YYYY:MM:DD HH:MM:SS, the locale&apos;s date, now)</source>
        <translation>（PDF 日期、ISO 8601、ExifTool 的 YYYY:MM:DD HH:MM:SS、区域设置的日期或 now）</translation>
    </message>
    <message>
        <source>--password-file wants a file name</source>
        <translation>--password-file 需要文件名</translation>
    </message>
    <message>
        <source>--password-file and --ask-password exclude each other</source>
        <translation>--password-file 与 --ask-password 不能同时使用</translation>
    </message>
    <message>
        <source>--ext wants an extension such as pdf, or *</source>
        <translation>--ext 需要扩展名，例如 pdf 或 *</translation>
    </message>
    <message>
        <source>no field to change: give at least one of --title, --subject, --author, --keywords, --creator, --producer, --created, --modified, --title-from-name</source>
        <translation>没有要更改的字段：请至少指定以下选项之一：--title、--subject、--author、--keywords、--creator、--producer、--created、--modified、--title-from-name</translation>
    </message>
    <message>
        <source>no sheet given</source>
        <translation>未指定表格</translation>
    </message>
    <message>
        <source>no file given</source>
        <translation>未指定文件</translation>
    </message>
    <message>
        <source>import reads one sheet</source>
        <translation>import 只读取一个表格</translation>
    </message>
    <message>
        <source>
Exit status: 0 when every file was changed or had nothing to change (or, for show,
export and --dry-run, read),
1 when some were not (each is named with its reason), 2 for a usage error (nothing
touched).
</source>
        <translation>
退出状态：0 表示每个文件都已更改或无需更改（对于 show、export 和 --dry-run，
表示都已读取），
1 表示有文件未更改（每个都注明原因），2 表示用法错误（未做任何改动）。
</translation>
    </message>
    <message>
        <source>Changes each row&apos;s SourceFile: an empty cell leaves the field as it is, a
cell holding only - empties it, one saying what the file holds changes
nothing. ExifTool&apos;s PDF: and XMP: columns are read; others are ignored.</source>
        <translation>按每行的 SourceFile 更改文件：空单元格保留该字段不变，
只含 - 的单元格清空该字段，与文件现有内容相同的单元格不做更改。
读取 ExifTool 的 PDF: 和 XMP: 列；其他列将被忽略。</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>作者</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>关键词</translation>
    </message>
    <message>
        <source>Creator</source>
        <translation>创建程序</translation>
    </message>
    <message>
        <source>Producer</source>
        <translation>PDF 生成器</translation>
    </message>
    <message>
        <source>Creation Date</source>
        <translation>创建日期</translation>
    </message>
    <message>
        <source>Modified Date</source>
        <translation>修改日期</translation>
    </message>
    <message>
        <source>At most N files at once (default: twice the number of cores; one per core for a toolkit other than Quillset&apos;s own).</source>
        <translation>最多同时处理 N 个文件（默认为 CPU 核心数的两倍；若工具包不是 Quillset 自带的，则每个核心一个）。</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Files not changed</source>
        <translation>未更改的文件</translation>
    </message>
    <message>
        <source>Enter password for file (%1): <byte value="xd"/>
Note: Leave this box blank if file is not password protected</source>
        <translation>输入文件 (%1) 的密码：<byte value="xd"/>
注意：如果文件没有密码保护，请留空</translation>
    </message>
    <message>
        <source>Input Password</source>
        <translation>输入密码</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>at line %1</source>
        <translation>第 %1 行</translation>
    </message>
    <message>
        <source>Please email screenshot of this message to %1</source>
        <translation>请将此消息的屏幕截图通过电子邮件发送至 %1</translation>
    </message>
    <message>
        <source>Application Error</source>
        <translation>应用程序错误</translation>
    </message>
</context>
<context>
    <name>FieldPreview</name>
    <message>
        <source>Gone: the file was deleted or moved since it was listed</source>
        <translation>已不存在：该文件在列出后已被删除或移动</translation>
    </message>
    <message>
        <source>Password protected: tick the password option and click again</source>
        <translation>受密码保护：请勾选密码选项后再次单击</translation>
    </message>
    <message>
        <source>Password protected: click the file to enter its password</source>
        <translation>受密码保护：单击该文件以输入其密码</translation>
    </message>
    <message>
        <source>Cannot be read: </source>
        <translation>无法读取：</translation>
    </message>
    <message>
        <source>not a date: %1</source>
        <translation>不是日期：%1</translation>
    </message>
    <message>
        <source>PDF Creation Date</source>
        <translation>PDF 创建日期</translation>
    </message>
    <message>
        <source>PDF Modified Date</source>
        <translation>PDF 修改日期</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Drag and drop files here. Double-click item to remove it. Point at an item to see its full name.</source>
        <translation>将文件拖放到此处。双击项目可将其移除。指向项目可查看其完整名称。</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>PDF File(s)</source>
        <translation>PDF 文件</translation>
    </message>
    <message>
        <source>Click on file above - This is how your file appears to this software</source>
        <translation>单击上方的文件 - 这是本软件所见的文件内容</translation>
    </message>
    <message>
        <source>A change was cut off when Quillset was ended last time:<byte value="xd"/><byte value="xd"/></source>
        <translation>上次结束 Quillset 时有一项更改被中断：<byte value="xd"/><byte value="xd"/></translation>
    </message>
    <message>
        <source>Add File(s) - Use Ctrl &amp; Shift to select multiple files</source>
        <translation>添加文件 - 使用 Ctrl 和 Shift 选择多个文件</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>PDF 文件 (*.pdf)</translation>
    </message>
    <message>
        <source>Not added: the name of each of these files cannot be told apart from another&apos;s:<byte value="xd"/>
</source>
        <translation>未添加：以下每个文件的名称都无法与另一个文件的名称区分：<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>No files added.</source>
        <translation>未添加文件。</translation>
    </message>
    <message>
        <source>This program will change the description fields of PDF files. These description fields can be seen by going into Acrobat and going to File &gt; Properties &gt; Description</source>
        <translation>本程序会更改 PDF 文件的描述字段。可在 Acrobat 中通过“文件 &gt; 属性 &gt; 描述”查看这些字段</translation>
    </message>
    <message>
        <source>This program will not change description fields that can not be manually changed when going to Acrobat &gt; File &gt; Properties &gt; Description</source>
        <translation>在 Acrobat 的“文件 &gt; 属性 &gt; 描述”中无法手动更改的描述字段，本程序也不会更改</translation>
    </message>
    <message>
        <source>When description fields can not be manually changed in Acrobat, it means that they are locked and can never be changed even with this program.</source>
        <translation>如果在 Acrobat 中无法手动更改描述字段，说明这些字段已被锁定，即使用本程序也永远无法更改。</translation>
    </message>
    <message>
        <source>Questions? Please contact Team Ravelock at </source>
        <translation>有问题？请联系 Ravelock 团队：</translation>
    </message>
    <message>
        <source>Enter file extension to load:<byte value="xd"/><byte value="xd"/>(* for all files, txt for all txt files, doc for all doc files, etc.)</source>
        <translation>输入要加载的文件扩展名：<byte value="xd"/><byte value="xd"/>（* 表示所有文件，txt 表示所有 txt 文件，doc 表示所有 doc 文件，依此类推）</translation>
    </message>
    <message>
        <source>Please select folder:</source>
        <translation>请选择文件夹：</translation>
    </message>
    <message>
        <source>The sample files cannot be copied to a folder of your own, so none was added:<byte value="xd"/>
</source>
        <translation>无法将示例文件复制到您自己的文件夹，因此未添加任何文件：<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Would you like this software to open the folder where these sample files are stored (so that you can view them before working with them)?</source>
        <translation>是否让本软件打开存放这些示例文件的文件夹（以便在处理之前先查看它们）？</translation>
    </message>
    <message>
        <source>PDF files to change</source>
        <translation>要更改的 PDF 文件</translation>
    </message>
    <message>
        <source>Add files with the buttons below or by dropping them here. The arrow keys move through the list and show the fields of the file below; Enter reads a locked file with its password; Delete removes the selected files.</source>
        <translation>使用下方的按钮或将文件拖放到此处来添加文件。方向键在列表中移动，并在下方显示该文件的字段；Enter 键用密码读取受保护的文件；Delete 键移除所选文件。</translation>
    </message>
    <message>
        <source>Fields of the selected file</source>
        <translation>所选文件的字段</translation>
    </message>
    <message>
        <source>The document fields of the file selected above, as this program reads them. The arrow keys scroll it sideways.</source>
        <translation>上方所选文件的文档字段，即本程序读取到的内容。方向键可左右滚动。</translation>
    </message>
    <message>
        <source>Point at a row to read it alone.</source>
        <translation>指向某一行可单独阅读该行。</translation>
    </message>
    <message>
        <source>No program to open folders was found. The sample files are in:<byte value="xd"/>
%1</source>
        <translation>未找到可打开文件夹的程序。示例文件位于：<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Add PDF File(s)</source>
        <translation>添加 PDF 文件(&amp;A)</translation>
    </message>
    <message>
        <source>Add All PDF File(s) In &amp;Folder</source>
        <translation>添加文件夹中的所有 PDF 文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>清空列表(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Load Sample/Example Files</source>
        <translation>加载示例文件(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Prompt for password because PDF files are password protected</source>
        <translation>PDF 文件受密码保护，需提示输入密码(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>下一步(&amp;N)</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Change to:</source>
        <translation>更改为：</translation>
    </message>
    <message>
        <source>Do not change</source>
        <translation>不更改</translation>
    </message>
    <message>
        <source>Acrobat 7.0 and lower only</source>
        <translation>仅限 Acrobat 7.0 及更低版本</translation>
    </message>
    <message>
        <source>not a date</source>
        <translation>不是日期</translation>
    </message>
    <message>
        <source>The PDF date written</source>
        <translation>写入的 PDF 日期</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; cannot be read as a date: %3.<byte value="xd"/>
<byte value="xd"/>
No file was changed. Type a date such as %4.</source>
        <translation>%1：“%2”无法识别为日期：%3。<byte value="xd"/>
<byte value="xd"/>
没有更改任何文件。请输入日期，例如 %4。</translation>
    </message>
    <message>
        <source>Progress of the change</source>
        <translation>更改进度</translation>
    </message>
    <message>
        <source>Creation Date written</source>
        <translation>写入的创建日期</translation>
    </message>
    <message>
        <source>The PDF date written for what is typed as the creation date</source>
        <translation>根据输入的创建日期写入的 PDF 日期</translation>
    </message>
    <message>
        <source>Modified Date written</source>
        <translation>写入的修改日期</translation>
    </message>
    <message>
        <source>The PDF date written for what is typed as the modified date</source>
        <translation>根据输入的修改日期写入的 PDF 日期</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>正在停止...</translation>
    </message>
    <message>
        <source>No field is set to change. Rewrite the files anyway?<byte value="xd"/>
<byte value="xd"/>
Every field keeps its value; only old copies of the fields, left hidden in a file by its earlier saves, are wiped.</source>
        <translation>没有设置要更改的字段。仍要重写这些文件吗？<byte value="xd"/>
<byte value="xd"/>
每个字段都保留其值；只会清除先前保存时遗留在文件中的隐藏旧字段副本。</translation>
    </message>
    <message>
        <source>&amp;Start Changing</source>
        <translation>开始更改(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>停止(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Keep only these in the list</source>
        <translation>列表中只保留这些(&amp;K)</translation>
    </message>
    <message>
        <source>Keep the &amp;whole list</source>
        <translation>保留整个列表(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>标题(&amp;T)</translation>
    </message>
    <message>
        <source>Use file&amp;name</source>
        <translation>使用文件名(&amp;N)</translation>
    </message>
    <message>
        <source>S&amp;ubject</source>
        <translation>主题(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Author</source>
        <translation>作者(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Keywords</source>
        <translation>关键词(&amp;K)</translation>
    </message>
    <message>
        <source>&amp;Creator</source>
        <translation>创建程序(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Producer</source>
        <translation>PDF 生成器(&amp;P)</translation>
    </message>
    <message>
        <source>Creation &amp;Date</source>
        <translation>创建日期(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Modified Date</source>
        <translation>修改日期(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Remove all other metadata</source>
        <translation>删除所有其他元数据(&amp;R)</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; 上一步(&amp;B)</translation>
    </message>
</context>
<context>
    <name>MakeReadable</name>
    <message>
        <source>The new %1 of every listed file</source>
        <translation>%1：每个列出文件的新值</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>Done.</source>
        <translation>完成。</translation>
    </message>
    <message>
        <source>1 changed file was signed: its signature no longer holds.</source>
        <translation>1 个已更改的文件带有签名：其签名已不再有效。</translation>
    </message>
    <message>
        <source>%1 changed files were signed: their signatures no longer hold.</source>
        <translation>%1 个已更改的文件带有签名：其签名已不再有效。</translation>
    </message>
    <message>
        <source>Not begun: the run was stopped</source>
        <translation>未开始：运行已停止</translation>
    </message>
    <message>
        <source>A password is needed, or the one given is wrong</source>
        <translation>需要密码，或所给密码错误</translation>
    </message>
    <message>
        <source>The folder cannot be written</source>
        <translation>无法写入该文件夹</translation>
    </message>
    <message>
        <source>The file belongs to another user or cannot be written</source>
        <translation>该文件属于其他用户或无法写入</translation>
    </message>
    <message>
        <source>Not a PDF, or damaged</source>
        <translation>不是 PDF 文件或已损坏</translation>
    </message>
    <message>
        <source>Gone: deleted or moved since it was listed</source>
        <translation>已不存在：列出后已被删除或移动</translation>
    </message>
    <message>
        <source>Changed by another program during the run, so left as it is now</source>
        <translation>运行期间被其他程序更改，因此保持现状</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 个文件</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 个文件</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>已停止。</translation>
    </message>
    <message>
        <source>%1 changed</source>
        <translation>已更改 %1</translation>
    </message>
    <message>
        <source>, %1 not changed</source>
        <translation>，未更改 %1</translation>
    </message>
    <message>
        <source>, %1 not begun</source>
        <translation>，未开始 %1</translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <source>Hide this at next startup</source>
        <translation>下次启动时不再显示</translation>
    </message>
</context>
<context>
    <name>TypedDate</name>
    <message>
        <source>now</source>
        <translation>现在</translation>
    </message>
    <message>
        <source>today</source>
        <translation>今天</translation>
    </message>
</context>
</TS>
