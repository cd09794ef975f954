<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Cli</name>
    <message>
        <source>--ask-password needs a terminal</source>
        <translation>--ask-password precisa de um terminal</translation>
    </message>
    <message>
        <source>: no SourceFile column</source>
        <translation>: nenhuma coluna SourceFile</translation>
    </message>
    <message>
        <source>quillset-cli: columns ignored: </source>
        <translation>quillset-cli: colunas ignoradas: </translation>
    </message>
    <message>
        <source>%1: row %2 has no SourceFile</source>
        <translation>%1: a linha %2 não tem SourceFile</translation>
    </message>
    <message>
        <source>%1 changed, %2 not changed
</source>
        <translation>%1 alterados, %2 não alterados
</translation>
    </message>
    <message>
        <source>%1 changed, %2 with nothing to change, %3 not changed
</source>
        <translation>%1 alterados, %2 sem nada a alterar, %3 não alterados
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
        <translation>Uso: quillset-cli COMMAND [OPTIONS] ...
Altera os campos de informações do documento de muitos arquivos PDF, como faz a janela do Quillset.

Comandos:
  show FILE...                     mostra os campos de cada arquivo como estão gravados
  change [FIELDS] FILE|FOLDER|-... altera os campos de arquivos, pastas, caminhos listados
  export FILE|FOLDER|-...          mostra os campos como CSV (nomes de coluna do ExifTool)
  import SHEET.csv                 altera o SourceFile de cada linha como a planilha diz

quillset-cli COMMAND --help descreve um comando; --version mostra a versão.
</translation>
    </message>
    <message>
        <source>Prints each file&apos;s eight fields as stored in the PDF (dates as PDF dates),
the XMP values where they differ from them, and what else the file
carries, as the window&apos;s preview lists it.</source>
        <translation>Mostra os oito campos de cada arquivo como estão gravados no PDF (datas como datas PDF),
os valores XMP onde diferem deles e o que mais o arquivo contém,
como a prévia da janela os lista.</translation>
    </message>
    <message>
        <source>Changes the fields of the files given; folders are walked with their
sub-folders; - reads paths from standard input, NUL- or newline-separated.
An option given an empty text writes an empty value.</source>
        <translation>Altera os campos dos arquivos informados; as pastas são percorridas com suas
subpastas; - lê caminhos da entrada padrão, separados por NUL ou por quebras de linha.
Uma opção com texto vazio grava um valor vazio.</translation>
    </message>
    <message>
        <source>Prints one CSV row per file: SourceFile,Title,Subject,Author,Keywords,
Creator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).</source>
        <translation>Mostra uma linha CSV por arquivo: SourceFile,Title,Subject,Author,Keywords,
Creator,Producer,CreateDate,ModifyDate (RFC 4180, UTF-8).</translation>
    </message>
    <message>
        <source>--%1 wants a whole number of at least 1, not &quot;%2&quot;</source>
        <translation>--%1 exige um número inteiro de no mínimo 1, não &quot;%2&quot;</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;; quillset-cli --help lists them</source>
        <translation>comando desconhecido &quot;%1&quot;; quillset-cli --help lista os comandos</translation>
    </message>
    <message>
        <source>Describes this command.</source>
        <translation>Descreve este comando.</translation>
    </message>
    <message>
        <source>One JSON object per file.</source>
        <translation>Um objeto JSON por arquivo.</translation>
    </message>
    <message>
        <source>A JSON report instead of the summary.</source>
        <translation>Um relatório JSON em vez do resumo.</translation>
    </message>
    <message>
        <source>The password for encrypted files: the file&apos;s first line.</source>
        <translation>A senha dos arquivos criptografados: a primeira linha do arquivo.</translation>
    </message>
    <message>
        <source>Asks for the password on the terminal, without echo.</source>
        <translation>Pede a senha no terminal, sem exibi-la.</translation>
    </message>
    <message>
        <source>The extension of the files taken from folders (default pdf; * for every file).</source>
        <translation>A extensão dos arquivos tomados das pastas (padrão pdf; * para todos os arquivos).</translation>
    </message>
    <message>
        <source>Prints each field&apos;s old and new value; changes nothing.</source>
        <translation>Mostra o valor antigo e o novo de cada campo; não altera nada.</translation>
    </message>
    <message>
        <source>The title becomes the file&apos;s name without its extension.</source>
        <translation>O título passa a ser o nome do arquivo sem a extensão.</translation>
    </message>
    <message>
        <source>Also removes, for good, every XMP packet, application data, document-information keys other than the eight and comment authors.</source>
        <translation>Remove também, de vez, todo pacote XMP, os dados de aplicativo, as chaves de informações do documento além das oito e os autores de comentários.</translation>
    </message>
    <message>
        <source>Sets the %1%2.</source>
        <translation>Define o campo &quot;%1&quot;%2.</translation>
    </message>
    <message>
        <source> (a PDF date, ISO 8601, ExifTool&apos;s YYYY:MM:DD HH:MM:SS, the locale&apos;s date, now)</source>
        <translation> (uma data PDF, ISO 8601, o YYYY:MM:DD HH:MM:SS do ExifTool, a data da localidade, now)</translation>
    </message>
    <message>
        <source>--password-file wants a file name</source>
        <translation>--password-file exige um nome de arquivo</translation>
    </message>
    <message>
        <source>--password-file and --ask-password exclude each other</source>
        <translation>--password-file e --ask-password são mutuamente exclusivos</translation>
    </message>
    <message>
        <source>--ext wants an extension such as pdf, or *</source>
        <translation>--ext exige uma extensão como pdf, ou *</translation>
    </message>
    <message>
        <source>no field to change: give at least one of --title, --subject, --author, --keywords, --creator, --producer, --created, --modified, --title-from-name</source>
        <translation>nenhum campo a alterar: informe pelo menos um de --title, --subject, --author, --keywords, --creator, --producer, --created, --modified, --title-from-name</translation>
    </message>
    <message>
        <source>no sheet given</source>
        <translation>nenhuma planilha informada</translation>
    </message>
    <message>
        <source>no file given</source>
        <translation>nenhum arquivo informado</translation>
    </message>
    <message>
        <source>import reads one sheet</source>
        <translation>import lê uma única planilha</translation>
    </message>
    <message>
        <source>
Exit status: 0 when every file was changed or had nothing to change (or, for show,
export and --dry-run, read),
1 when some were not (each is named with its reason), 2 for a usage error (nothing
touched).
</source>
        <translation>
Status de saída: 0 quando cada arquivo foi alterado ou não tinha nada a alterar (ou, para
show, export e --dry-run, foi lido),
1 quando alguns não foram (cada um é citado com o motivo), 2 para um erro de uso (nada
é tocado).
</translation>
    </message>
    <message>
        <source>Changes each row&apos;s SourceFile: an empty cell leaves the field as it is, a
cell holding only - empties it, one saying what the file holds changes
nothing. ExifTool&apos;s PDF: and XMP: columns are read; others are ignored.</source>
        <translation>Altera o SourceFile de cada linha: uma célula vazia deixa o campo como está, uma
célula só com - o esvazia, uma que diz o que o arquivo já contém não altera
nada. As colunas PDF: e XMP: do ExifTool são lidas; as outras são ignoradas.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Assunto</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>Palavras-chave</translation>
    </message>
    <message>
        <source>Creator</source>
        <translation>Criador</translation>
    </message>
    <message>
        <source>Producer</source>
        <translation>Produtor</translation>
    </message>
    <message>
        <source>Creation Date</source>
        <translation>Data de criação</translation>
    </message>
    <message>
        <source>Modified Date</source>
        <translation>Data de modificação</translation>
    </message>
    <message>
        <source>At most N files at once (default: twice the number of cores; one per core for a toolkit other than Quillset&apos;s own).</source>
        <translation>No máximo N arquivos ao mesmo tempo (padrão: o dobro do número de núcleos; um por núcleo para um kit de ferramentas que não seja o do Quillset).</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Files not changed</source>
        <translation>Arquivos não alterados</translation>
    </message>
    <message>
        <source>Enter password for file (%1): <byte value="xd"/>
Note: Leave this box blank if file is not password protected</source>
        <translation>Senha do arquivo (%1): <byte value="xd"/>
Observação: deixe em branco se o arquivo não for protegido por senha</translation>
    </message>
    <message>
        <source>Input Password</source>
        <translation>Digitar senha</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>at line %1</source>
        <translation>na linha %1</translation>
    </message>
    <message>
        <source>Please email screenshot of this message to %1</source>
        <translation>Envie uma captura de tela desta mensagem para %1</translation>
    </message>
    <message>
        <source>Application Error</source>
        <translation>Erro do aplicativo</translation>
    </message>
</context>
<context>
    <name>FieldPreview</name>
    <message>
        <source>Gone: the file was deleted or moved since it was listed</source>
        <translation>Sumiu: o arquivo foi excluído ou movido depois de entrar na lista</translation>
    </message>
    <message>
        <source>Password protected: tick the password option and click again</source>
        <translation>Protegido por senha: marque a opção de senha e clique novamente</translation>
    </message>
    <message>
        <source>Password protected: click the file to enter its password</source>
        <translation>Protegido por senha: clique no arquivo para digitar a senha</translation>
    </message>
    <message>
        <source>Cannot be read: </source>
        <translation>Não pode ser lido: </translation>
    </message>
    <message>
        <source>not a date: %1</source>
        <translation>não é uma data: %1</translation>
    </message>
    <message>
        <source>PDF Creation Date</source>
        <translation>Data de criação do PDF</translation>
    </message>
    <message>
        <source>PDF Modified Date</source>
        <translation>Data de modificação do PDF</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Drag and drop files here. Double-click item to remove it. Point at an item to see its full name.</source>
        <translation>Arraste e solte arquivos aqui. Clique duas vezes em um item para removê-lo. Aponte para um item para ver o nome completo.</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Opção</translation>
    </message>
    <message>
        <source>PDF File(s)</source>
        <translation>Arquivo(s) PDF</translation>
    </message>
    <message>
        <source>Click on file above - This is how your file appears to this software</source>
        <translation>Clique em um arquivo acima – é assim que este programa vê o seu arquivo</translation>
    </message>
    <message>
        <source>A change was cut off when Quillset was ended last time:<byte value="xd"/><byte value="xd"/></source>
        <translation>Uma alteração foi interrompida quando o Quillset foi encerrado da última vez:<byte value="xd"/><byte value="xd"/></translation>
    </message>
    <message>
        <source>Add File(s) - Use Ctrl &amp; Shift to select multiple files</source>
        <translation>Adicionar arquivo(s) – use Ctrl e Shift para selecionar vários</translation>
    </message>
    <message>
        <source>PDF Files (*.pdf)</source>
        <translation>Arquivos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Not added: the name of each of these files cannot be told apart from another&apos;s:<byte value="xd"/>
</source>
        <translation>Não adicionados: o nome de cada um destes arquivos não se distingue do de outro:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>No files added.</source>
        <translation>Nenhum arquivo adicionado.</translation>
    </message>
    <message>
        <source>This program will change the description fields of PDF files. These description fields can be seen by going into Acrobat and going to File &gt; Properties &gt; Description</source>
        <translation>Este programa altera os campos de descrição de arquivos PDF. Eles podem ser vistos no Acrobat em Arquivo &gt; Propriedades &gt; Descrição</translation>
    </message>
    <message>
        <source>This program will not change description fields that can not be manually changed when going to Acrobat &gt; File &gt; Properties &gt; Description</source>
        <translation>Este programa não altera campos de descrição que não podem ser alterados manualmente em Acrobat &gt; Arquivo &gt; Propriedades &gt; Descrição</translation>
    </message>
    <message>
        <source>When description fields can not be manually changed in Acrobat, it means that they are locked and can never be changed even with this program.</source>
        <translation>Quando os campos de descrição não podem ser alterados manualmente no Acrobat, eles estão bloqueados e nunca podem ser alterados, nem mesmo com este programa.</translation>
    </message>
    <message>
        <source>Questions? Please contact Team Ravelock at </source>
        <translation>Dúvidas? Entre em contato com a equipe Ravelock em </translation>
    </message>
    <message>
        <source>Enter file extension to load:<byte value="xd"/><byte value="xd"/>(* for all files, txt for all txt files, doc for all doc files, etc.)</source>
        <translation>Extensão dos arquivos a carregar:<byte value="xd"/><byte value="xd"/>(* para todos os arquivos, txt para todos os txt, doc para todos os doc etc.)</translation>
    </message>
    <message>
        <source>Please select folder:</source>
        <translation>Selecione a pasta:</translation>
    </message>
    <message>
        <source>The sample files cannot be copied to a folder of your own, so none was added:<byte value="xd"/>
</source>
        <translation>Os arquivos de exemplo não podem ser copiados para uma pasta sua, então nenhum foi adicionado:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Would you like this software to open the folder where these sample files are stored (so that you can view them before working with them)?</source>
        <translation>Deseja que este programa abra a pasta onde estão os arquivos de exemplo (para vê-los antes de trabalhar com eles)?</translation>
    </message>
    <message>
        <source>PDF files to change</source>
        <translation>Arquivos PDF a alterar</translation>
    </message>
    <message>
        <source>Add files with the buttons below or by dropping them here. The arrow keys move through the list and show the fields of the file below; Enter reads a locked file with its password; Delete removes the selected files.</source>
        <translation>Adicione arquivos com os botões abaixo ou soltando-os aqui. As setas percorrem a lista e mostram abaixo os campos do arquivo; Enter lê um arquivo bloqueado com a senha; Delete remove os arquivos selecionados.</translation>
    </message>
    <message>
        <source>Fields of the selected file</source>
        <translation>Campos do arquivo selecionado</translation>
    </message>
    <message>
        <source>The document fields of the file selected above, as this program reads them. The arrow keys scroll it sideways.</source>
        <translation>Os campos do documento do arquivo selecionado acima, como este programa os lê. As setas rolam a vista para os lados.</translation>
    </message>
    <message>
        <source>Point at a row to read it alone.</source>
        <translation>Aponte para uma linha para lê-la sozinha.</translation>
    </message>
    <message>
        <source>No program to open folders was found. The sample files are in:<byte value="xd"/>
%1</source>
        <translation>Nenhum programa para abrir pastas foi encontrado. Os arquivos de exemplo estão em:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aj&amp;uda</translation>
    </message>
    <message>
        <source>&amp;Add PDF File(s)</source>
        <translation>&amp;Adicionar arquivo(s) PDF</translation>
    </message>
    <message>
        <source>Add All PDF File(s) In &amp;Folder</source>
        <translation>Adicionar todos os PDFs da &amp;pasta</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>&amp;Limpar lista</translation>
    </message>
    <message>
        <source>&amp;Load Sample/Example Files</source>
        <translation>Carregar arquivos de &amp;exemplo</translation>
    </message>
    <message>
        <source>&amp;Prompt for password because PDF files are password protected</source>
        <translation>Pedir &amp;senha porque os arquivos PDF são protegidos por senha</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>A&amp;vançar</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Change to:</source>
        <translation>Alterar para:</translation>
    </message>
    <message>
        <source>Do not change</source>
        <translation>Não alterar</translation>
    </message>
    <message>
        <source>Acrobat 7.0 and lower only</source>
        <translation>Somente Acrobat 7.0 e anteriores</translation>
    </message>
    <message>
        <source>not a date</source>
        <translation>não é uma data</translation>
    </message>
    <message>
        <source>The PDF date written</source>
        <translation>A data PDF gravada</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; cannot be read as a date: %3.<byte value="xd"/>
<byte value="xd"/>
No file was changed. Type a date such as %4.</source>
        <translation>%1: &quot;%2&quot; não pode ser lido como data: %3.<byte value="xd"/>
<byte value="xd"/>
Nenhum arquivo foi alterado. Digite uma data como %4.</translation>
    </message>
    <message>
        <source>Progress of the change</source>
        <translation>Progresso da alteração</translation>
    </message>
    <message>
        <source>Creation Date written</source>
        <translation>Data de criação gravada</translation>
    </message>
    <message>
        <source>The PDF date written for what is typed as the creation date</source>
        <translation>A data PDF gravada para o que foi digitado como data de criação</translation>
    </message>
    <message>
        <source>Modified Date written</source>
        <translation>Data de modificação gravada</translation>
    </message>
    <message>
        <source>The PDF date written for what is typed as the modified date</source>
        <translation>A data PDF gravada para o que foi digitado como data de modificação</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Parando...</translation>
    </message>
    <message>
        <source>No field is set to change. Rewrite the files anyway?<byte value="xd"/>
<byte value="xd"/>
Every field keeps its value; only old copies of the fields, left hidden in a file by its earlier saves, are wiped.</source>
        <translation>Nenhum campo está marcado para alteração. Regravar os arquivos mesmo assim?<byte value="xd"/>
<byte value="xd"/>
Cada campo mantém seu valor; só são apagadas as cópias antigas dos campos, deixadas ocultas no arquivo por gravações anteriores.</translation>
    </message>
    <message>
        <source>&amp;Start Changing</source>
        <translation>&amp;Iniciar alteração</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Parar</translation>
    </message>
    <message>
        <source>&amp;Keep only these in the list</source>
        <translation>Manter só &amp;estes na lista</translation>
    </message>
    <message>
        <source>Keep the &amp;whole list</source>
        <translation>Manter a lista &amp;inteira</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Título</translation>
    </message>
    <message>
        <source>Use file&amp;name</source>
        <translation>&amp;Nome do arquivo</translation>
    </message>
    <message>
        <source>S&amp;ubject</source>
        <translation>A&amp;ssunto</translation>
    </message>
    <message>
        <source>&amp;Author</source>
        <translation>&amp;Autor</translation>
    </message>
    <message>
        <source>&amp;Keywords</source>
        <translation>Palavras-c&amp;have</translation>
    </message>
    <message>
        <source>&amp;Creator</source>
        <translation>&amp;Criador</translation>
    </message>
    <message>
        <source>&amp;Producer</source>
        <translation>Pr&amp;odutor</translation>
    </message>
    <message>
        <source>Creation &amp;Date</source>
        <translation>&amp;Data de criação</translation>
    </message>
    <message>
        <source>&amp;Modified Date</source>
        <translation>Data de &amp;modificação</translation>
    </message>
    <message>
        <source>&amp;Remove all other metadata</source>
        <translation>&amp;Remover todos os outros metadados</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Voltar</translation>
    </message>
</context>
<context>
    <name>MakeReadable</name>
    <message>
        <source>The new %1 of every listed file</source>
        <translation>%1: novo valor para cada arquivo da lista</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>Done.</source>
        <translation>Concluído.</translation>
    </message>
    <message>
        <source>1 changed file was signed: its signature no longer holds.</source>
        <translation>1 arquivo alterado estava assinado: a assinatura não é mais válida.</translation>
    </message>
    <message>
        <source>%1 changed files were signed: their signatures no longer hold.</source>
        <translation>%1 arquivos alterados estavam assinados: as assinaturas não são mais válidas.</translation>
    </message>
    <message>
        <source>Not begun: the run was stopped</source>
        <translation>Não iniciado: a execução foi parada</translation>
    </message>
    <message>
        <source>A password is needed, or the one given is wrong</source>
        <translation>É preciso uma senha, ou a informada está errada</translation>
    </message>
    <message>
        <source>The folder cannot be written</source>
        <translation>Não é possível gravar na pasta</translation>
    </message>
    <message>
        <source>The file belongs to another user or cannot be written</source>
        <translation>O arquivo pertence a outro usuário ou não pode ser gravado</translation>
    </message>
    <message>
        <source>Not a PDF, or damaged</source>
        <translation>Não é um PDF ou está danificado</translation>
    </message>
    <message>
        <source>Gone: deleted or moved since it was listed</source>
        <translation>Sumiu: excluído ou movido depois de entrar na lista</translation>
    </message>
    <message>
        <source>Changed by another program during the run, so left as it is now</source>
        <translation>Alterado por outro programa durante a execução, então deixado como está</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 arquivo</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 arquivos</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Parado.</translation>
    </message>
    <message>
        <source>%1 changed</source>
        <translation>%1 alterado(s)</translation>
    </message>
    <message>
        <source>, %1 not changed</source>
        <translation>, %1 não alterado(s)</translation>
    </message>
    <message>
        <source>, %1 not begun</source>
        <translation>, %1 não iniciado(s)</translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <source>Hide this at next startup</source>
        <translation>Não mostrar na próxima inicialização</translation>
    </message>
</context>
<context>
    <name>TypedDate</name>
    <message>
        <source>now</source>
        <translation>agora</translation>
    </message>
    <message>
        <source>today</source>
        <translation>hoje</translation>
    </message>
</context>
</TS>
